; An installation as the installers CPack made before ours left one, for
; scripts/windows/check-installer.sh: the same folder and uninstall key, an
; UninstallString but no InstallLocation, NSIS's own uninstaller as
; Uninstall.exe, an "Uninstall" Start-menu entry, and a file of its own.
Unicode true
Target amd64-unicode
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Proftest"
RequestExecutionLevel admin
SilentInstall silent
SilentUnInstall silent
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Proftest"

Section
  SetShellVarContext all
  SetOutPath $INSTDIR
  FileOpen $0 "$INSTDIR\earlier-only.txt" w
  FileClose $0
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Proftest"
  CreateShortcut "$SMPROGRAMS\Proftest\Uninstall.lnk" "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${KEY}" "DisplayName" "Proftest"
  WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
SectionEnd

Section Uninstall
  SetShellVarContext all
  Delete "$INSTDIR\earlier-only.txt"
  Delete "$INSTDIR\Uninstall.exe"
  Delete "$SMPROGRAMS\Proftest\Uninstall.lnk"
  RMDir "$SMPROGRAMS\Proftest"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${KEY}"
SectionEnd
