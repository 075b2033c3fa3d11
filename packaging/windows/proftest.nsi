; The program's installer, built by scripts/windows/package.sh with makensis
; from build-windows/deploy/:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.2.3 -DDEPLOY=folder -DOUTFILE=setup.exe
;            -DICON=file.ico -DLICENCE=licence.txt -DLAUNCHER=Uninstall.exe
;            [-DSIGN=sign.sh] proftest.nsi
; In Russian whatever the language of Windows: its users are Russian schools.
; Run by an administrator it installs for all users into Program Files, by a
; standard user, without elevation, for that user into
; %LOCALAPPDATA%\Programs\Proftest; /AllUsers and /CurrentUser choose in a
; silent run (/S), /D=folder the folder. Uninstall.exe is LAUNCHER
; (uninstall.cpp), which runs NSIS's uninstaller, uninstall\proftest-uninstall.exe,
; and waits for it. With SIGN, the uninstaller and the installer are signed
; as makensis writes them.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
SetCompressorDictSize 32

!define PRODUCT "Proftest"
!define DISPLAY_NAME "Proftest — психологический тест"
; Inside the double quotes it goes in, a quote is $\".
!define PUBLISHER 'ГЭР $\"Солмарта$\"'
!define MENU_FOLDER "Proftest"
!define MENU_ENTRY "Психологический тест"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Proftest"

Name "${DISPLAY_NAME}"
BrandingText "${PUBLISHER}"
OutFile "${OUTFILE}"
!ifdef SIGN
  !uninstfinalize '"${SIGN}" "%1"'
  !finalize '"${SIGN}" "%1"'
!endif

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "ProductName" "${DISPLAY_NAME}"
; Also the uninstaller's, which makensis writes from the same stub.
VIAddVersionKey /LANG=1049 "FileDescription" "Установка и удаление программы «Психологический тест»"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© ${PUBLISHER}"

; Per-machine for an administrator, per-user otherwise; the folder of an
; earlier installation is offered again.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "Для установки нужны права администратора."
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "Для установки нужны права опытного пользователя или администратора."
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "У Вашей учётной записи нет прав установить программу для всех пользователей компьютера."
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The program's name takes three lines in the pages' titles.
!define MUI_WELCOMEPAGE_TITLE_3LINES
!define MUI_FINISHPAGE_TITLE_3LINES
!define MUI_FINISHPAGE_RUN "$INSTDIR\proftest.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Запустить программу"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Var givenFolder

Function .onInit
  ; MultiUser sets the default folder over the one given with /D=.
  StrCpy $givenFolder $INSTDIR
  ; NSIS drops a /D= folder it finds unusable (a file on its way, say), and
  ; would install into the default one instead. It also hides /D= from
  ; $CMDLINE: the process's own command line has it.
  System::Call 'kernel32::GetCommandLineW() t .r0'
  ${StrStr} $1 $0 " /D="
  StrCpy $1 $1 "" 4
  ${If} $1 != ""
  ${AndIf} $givenFolder == ""
    MessageBox MB_OK|MB_ICONSTOP "Программу нельзя установить в папку $1." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  !insertmacro MULTIUSER_INIT
  ${If} $givenFolder != ""
    StrCpy $INSTDIR $givenFolder
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; Fails the installation, with exit code 2, saying why (not in a silent run).
!macro Fail text
  MessageBox MB_OK|MB_ICONSTOP "${text}" /SD IDOK
  SetErrorLevel 2
  Abort
!macroend

; An earlier installation, of this or another version, is removed first, by
; its own uninstaller, waited for. Installers made by CPack, before this one,
; wrote no InstallLocation, and their Uninstall.exe is NSIS's own, which
; waits only when run in place (_?=) and then stays.
Function RemoveEarlier
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "UninstallString"
    ${GetParent} '$0' $0
    StrCpy $2 $0 1
    ${If} $2 == '"'
      StrCpy $0 $0 "" 1
    ${EndIf}
  ${EndIf}
  ${If} $0 == ""
  ${OrIfNot} ${FileExists} "$0\Uninstall.exe"
    Return
  ${EndIf}
  ClearErrors
  ${If} ${FileExists} "$0\uninstall\proftest-uninstall.exe"
    ExecWait '"$0\Uninstall.exe" /S /$MultiUser.InstallMode' $1
  ${Else}
    ExecWait '"$0\Uninstall.exe" /S _?=$0' $1
    Delete "$0\Uninstall.exe"
    RMDir "$0"
  ${EndIf}
  ${If} ${Errors}
  ${OrIf} $1 != 0
    !insertmacro Fail "Не удалось удалить прежнюю версию программы из папки $0."
  ${EndIf}
FunctionEnd

Section
  Call RemoveEarlier
  ClearErrors
  CreateDirectory "$INSTDIR"
  ${If} ${Errors}
  ${OrIfNot} ${FileExists} "$INSTDIR\*.*"
    !insertmacro Fail "Не удалось создать папку $INSTDIR."
  ${EndIf}
  SetOutPath "$INSTDIR"
  ClearErrors
  File /r "${DEPLOY}\*.*"
  File "/oname=Uninstall.exe" "${LAUNCHER}"
  CreateDirectory "$INSTDIR\uninstall"
  WriteUninstaller "$INSTDIR\uninstall\proftest-uninstall.exe"
  ${If} ${Errors}
    !insertmacro Fail "Не удалось записать файлы программы в папку $INSTDIR."
  ${EndIf}

  CreateDirectory "$SMPROGRAMS\${MENU_FOLDER}"
  CreateShortcut "$SMPROGRAMS\${MENU_FOLDER}\${MENU_ENTRY}.lnk" "$INSTDIR\proftest.exe"
  CreateShortcut "$SMPROGRAMS\${MENU_FOLDER}\Удалить программу.lnk" "$INSTDIR\Uninstall.exe" \
    "/$MultiUser.InstallMode"

  ; Windows' list of installed programs, and what deployment tools read.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${DISPLAY_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\proftest.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
    '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\Uninstall.exe" /S /$MultiUser.InstallMode'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  ; The program's folder as installed: nothing else in it is touched.
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\translations"
  RMDir /r "$INSTDIR\fonts"
  RMDir /r "$INSTDIR\licences"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\proftest.exe"
  Delete "$INSTDIR\qt.conf"
  Delete "$INSTDIR\licence.txt"
  Delete "$SMPROGRAMS\${MENU_FOLDER}\${MENU_ENTRY}.lnk"
  Delete "$SMPROGRAMS\${MENU_FOLDER}\Удалить программу.lnk"
  RMDir "$SMPROGRAMS\${MENU_FOLDER}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; Where installers made by CPack, before this one, kept the folder.
  DeleteRegKey SHCTX "Software\${PUBLISHER}\${PRODUCT}"
  DeleteRegKey /ifempty SHCTX "Software\${PUBLISHER}"
  ; Started by Uninstall.exe, which is running, this runs in place (_?=):
  ; Uninstall.exe removes both and the folder once this has ended.
  ; Started otherwise, this is a copy, and removes them itself.
  Delete "$INSTDIR\Uninstall.exe"
  Delete "$INSTDIR\uninstall\proftest-uninstall.exe"
  RMDir "$INSTDIR\uninstall"
  RMDir "$INSTDIR"
SectionEnd
