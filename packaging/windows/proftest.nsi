; The program's installer, built by scripts/windows/package.sh with makensis
; from build-windows/deploy/:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.2.3 -DDEPLOY=folder -DOUTFILE=setup.exe
;            -DICON=file.ico -DLICENCE=licence.txt -DLAUNCHER=Uninstall.exe
;            -DUPGRADE_CODE={…} -DRUNNING_MARKER=Global\… -DCONTACT_TELEPHONE=…
;            -DCONTACT_EMAIL=… [-DSIGN=sign.sh] proftest.nsi
; UPGRADE_CODE is the MSI's (proftest.wxs), RUNNING_MARKER the mutex the
; program holds while it runs (src/gui/runningmarker.h).
; In Russian whatever the language of Windows: its users are Russian schools.
; Run by an administrator it installs for all users into Program Files, by a
; standard user, without elevation, for that user into
; %LOCALAPPDATA%\Programs\Proftest; /AllUsers and /CurrentUser choose in a
; silent run (/S), /D=folder the folder, /DesktopShortcut adds a shortcut
; on the desktop. One installation at a time: an earlier one of this kind is
; replaced, and so is the MSI's or this user's own when installing for all
; users; one for all users is not replaced by one for a single user, nor a
; newer version by an older one. Nothing is touched while the program runs
; in any session. Exit codes: 0 installed, 1 cancelled, 2 refused or failed.
; Uninstall.exe is LAUNCHER (uninstall.cpp), which runs NSIS's uninstaller,
; uninstall\proftest-uninstall.exe, and waits for it. With SIGN, the uninstaller and the installer are signed
; as makensis writes them.

Unicode true
Target amd64-unicode
ManifestDPIAware true
ManifestLongPathAware true
SetCompressor /SOLID lzma
SetCompressorDictSize 32

!define PRODUCT "Proftest"
; The long name, for the list of installed programs and the files' details.
!define DISPLAY_NAME "Proftest — психологический тест"
; The name inside the stock pages' sentences («Эта программа установит … на
; ваш компьютер»), where a dash would read as part of the sentence.
!define SENTENCE_NAME "Proftest (психологический тест)"
!define PUBLISHER "ГЭР «Солмарта»"
!define MENU_FOLDER "Proftest"
!define MENU_ENTRY "Психологический тест"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Proftest"
!define DESKTOP_SHORTCUT "$DESKTOP\${MENU_ENTRY}.lnk"
; Windows 10's first build: Qt 6 needs Windows 10.
!define FIRST_WINDOWS_BUILD 10240
!define SYNCHRONIZE 0x00100000
!define ERROR_ACCESS_DENIED 5

Name "${SENTENCE_NAME}"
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
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "У вашей учётной записи нет прав установить программу для всех пользователей компьютера."
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The program's name takes three lines in the pages' titles.
!define MUI_WELCOMEPAGE_TITLE_3LINES
!define MUI_FINISHPAGE_TITLE_3LINES
!define MUI_FINISHPAGE_RUN "$INSTDIR\proftest.exe"
; With access keys, as the stock texts they replace.
!define MUI_FINISHPAGE_RUN_TEXT "&Запустить программу"
; The finish page's second box, off unless asked for: the shortcut comes
; when the page is left.
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Создать &ярлык на рабочем столе"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION MakeDesktopShortcut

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
Var msiProduct
Var desktopShortcut

; Fails the installation, with exit code 2, saying why (not in a silent run).
!macro Fail text
  MessageBox MB_OK|MB_ICONSTOP "${text}" /SD IDOK
  SetErrorLevel 2
  Abort
!macroend

; Qt 6 does not start below Windows 10. The build number tells Windows 10
; and 11 from 8.1, whatever version Windows reports to a program.
!macro RefuseOldWindows
  ReadRegStr $0 HKLM "SOFTWARE\Microsoft\Windows NT\CurrentVersion" "CurrentBuildNumber"
  ${If} $0 == ""
  ${OrIf} $0 < ${FIRST_WINDOWS_BUILD}
    MessageBox MB_OK|MB_ICONSTOP "Программа работает в Windows 10 и Windows 11; в этой версии Windows её установить нельзя." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
!macroend

; Waits until the program is closed in every session, asking for it, or in
; a silent run fails at once (exit code 2): nothing is removed under it. The
; program holds the mutex while it runs; one held by another user cannot be
; opened, but is there all the same.
!macro WaitUntilProgramClosed un
Function ${un}WaitUntilProgramClosed
  ${Do}
    System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${RUNNING_MARKER}") p .r0 ?e'
    Pop $1
    ${If} $0 P<> 0
      System::Call 'kernel32::CloseHandle(p r0)'
    ${ElseIf} $1 <> ${ERROR_ACCESS_DENIED}
      Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Программа «${MENU_ENTRY}» сейчас открыта. Закройте её (у всех пользователей этого компьютера) и нажмите «Повторить»." \
      /SD IDCANCEL IDRETRY +2
    ${Break}
  ${Loop}
  ${If} ${Silent}
    SetErrorLevel 2
  ${Else}
    SetErrorLevel 1
  ${EndIf}
  ; In un.onInit this ends the uninstaller; in a section, the installation.
  Abort
FunctionEnd
!macroend
!insertmacro WaitUntilProgramClosed ""
!insertmacro WaitUntilProgramClosed "un."

; The MSI of the program, installed for the machine: its product code in
; $msiProduct and its version in $0, or both empty.
Function FindMsi
  StrCpy $msiProduct ""
  StrCpy $0 ""
  System::Call 'msi::MsiEnumRelatedProductsW(w "${UPGRADE_CODE}", i 0, i 0, w .r1) i .r2'
  ${If} $2 = 0
    StrCpy $msiProduct $1
    System::Call 'msi::MsiGetProductInfoW(w r1, w "VersionString", w .r0, *i ${NSIS_MAX_STRLEN}) i .r2'
  ${EndIf}
FunctionEnd

; Refuses to put an older version over a newer one, of either package and
; for either kind of user.
!macro RefuseOlderThan installed
  ${If} ${installed} != ""
    ${VersionCompare} "${installed}" "${VERSION}" $4
    ${If} $4 = 1
      MessageBox MB_OK|MB_ICONSTOP "Уже установлена более новая версия программы (${installed}). Чтобы установить версию ${VERSION}, сначала удалите установленную." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
!macroend
Function RefuseDowngrade
  Call FindMsi
  !insertmacro RefuseOlderThan $0
  ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  !insertmacro RefuseOlderThan $3
  ReadRegStr $3 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  !insertmacro RefuseOlderThan $3
FunctionEnd

Function .onInit
  !insertmacro RefuseOldWindows
  ; MultiUser sets the default folder over the one given with /D=.
  StrCpy $givenFolder $INSTDIR
  ; NSIS drops a /D= folder it finds unusable (a file on its way, say), and
  ; would install into the default one instead; quoted, as Windows quotes an
  ; argument with blanks, it keeps the closing quote and drops the folder
  ; for it. It also hides /D= from $CMDLINE: the process's own command line
  ; has it.
  System::Call 'kernel32::GetCommandLineW() t .r0'
  ${StrStr} $1 $0 ' "/D='
  ${If} $1 != ""
    StrCpy $1 $1 "" 5
    ; /D= comes last: the quote closes the line, blanks aside.
    ${Do}
      StrCpy $2 $1 1 -1
      ${If} $2 == " "
        StrCpy $1 $1 -1
      ${Else}
        ${Break}
      ${EndIf}
    ${Loop}
    ${If} $2 == '"'
      StrCpy $1 $1 -1
    ${EndIf}
    ; A full path, on a drive or a share; whether it can be made is found
    ; when it is made.
    StrCpy $2 $1 2 1
    StrCpy $3 $1 2
    ${If} $2 == ":\"
    ${OrIf} $3 == "\\"
      StrCpy $givenFolder $1
    ${Else}
      StrCpy $givenFolder ""
    ${EndIf}
  ${Else}
    ${StrStr} $1 $0 " /D="
    StrCpy $1 $1 "" 4
  ${EndIf}
  ${If} $1 != ""
  ${AndIf} $givenFolder == ""
    MessageBox MB_OK|MB_ICONSTOP "Программу нельзя установить в папку $1. Укажите после /D= полный путь к папке, начиная с буквы диска." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  !insertmacro MULTIUSER_INIT
  ${If} $givenFolder != ""
    StrCpy $INSTDIR $givenFolder
  ${EndIf}
  Call RefuseDowngrade
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DesktopShortcut" $1
  ${IfNot} ${Errors}
    StrCpy $desktopShortcut 1
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  Call un.WaitUntilProgramClosed
FunctionEnd

; The installation whose uninstall key is under root $0 (HKLM or HKCU), of
; this or another version, removed by its own uninstaller, waited for; the
; mode it was made in is $1. Installers made by CPack, before this one, wrote
; no InstallLocation, and their Uninstall.exe is NSIS's own, which waits
; only when run in place (_?=) and then stays.
Function RemoveEarlier
  ${If} $0 == HKLM
    ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "UninstallString"
  ${Else}
    ReadRegStr $2 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $3 HKCU "${UNINSTALL_KEY}" "UninstallString"
  ${EndIf}
  ${If} $2 == ""
    ${GetParent} '$3' $2
    StrCpy $3 $2 1
    ${If} $3 == '"'
      StrCpy $2 $2 "" 1
    ${EndIf}
  ${EndIf}
  ${If} $2 == ""
  ${OrIfNot} ${FileExists} "$2\Uninstall.exe"
    Return
  ${EndIf}
  ClearErrors
  ${If} ${FileExists} "$2\uninstall\proftest-uninstall.exe"
    ExecWait '"$2\Uninstall.exe" /S /$1' $3
  ${Else}
    ExecWait '"$2\Uninstall.exe" /S _?=$2' $3
    Delete "$2\Uninstall.exe"
    RMDir "$2"
  ${EndIf}
  ${If} ${Errors}
  ${OrIf} $3 != 0
    !insertmacro Fail "Не удалось удалить прежнюю версию программы из папки $2. Удалите её или попросите об этом администратора и запустите установку снова."
  ${EndIf}
FunctionEnd

; Whatever installation of the program this one is to replace, found before
; anything is touched. For all users: an earlier one for all users, this
; user's own and the MSI's. For this user: this user's earlier one; one for
; all users, of either package, already serves this user, and only an
; administrator may remove it.
Var replaceMachine
Var replaceUser
Function FindEarlier
  StrCpy $replaceMachine ""
  StrCpy $replaceUser ""
  Call FindMsi
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "UninstallString"
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "UninstallString"
  ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $MultiUser.InstallMode == AllUsers
    StrCpy $replaceMachine $0
    StrCpy $replaceUser $1
  ${Else}
    ${If} $msiProduct != ""
      !insertmacro Fail "Программа уже установлена для всех пользователей этого компьютера (пакетом MSI). Установить её отдельно для одного пользователя нельзя: запускайте установленную программу из меню «Пуск»."
    ${ElseIf} $0 != ""
      !insertmacro Fail "Программа уже установлена для всех пользователей этого компьютера в папку $2. Установить её отдельно для одного пользователя нельзя: запускайте установленную программу из меню «Пуск»."
    ${EndIf}
    StrCpy $replaceUser $1
  ${EndIf}
FunctionEnd

Function MakeDesktopShortcut
  CreateShortcut "${DESKTOP_SHORTCUT}" "$INSTDIR\proftest.exe"
FunctionEnd

Section
  Call FindEarlier
  ${If} $replaceMachine != ""
  ${OrIf} $replaceUser != ""
  ${OrIf} $msiProduct != ""
    Call WaitUntilProgramClosed
  ${EndIf}
  ; A desktop shortcut stays through an upgrade.
  ${If} ${FileExists} "${DESKTOP_SHORTCUT}"
    StrCpy $desktopShortcut 1
  ${EndIf}
  ${If} $msiProduct != ""
    ClearErrors
    ExecWait '"$SYSDIR\msiexec.exe" /x $msiProduct /qn' $0
    ${If} ${Errors}
    ${OrIf} $0 <> 0
    ${AndIf} $0 <> 3010
      !insertmacro Fail "Не удалось удалить программу, установленную пакетом MSI (код $0). Попросите администратора удалить её и запустите установку снова."
    ${EndIf}
  ${EndIf}
  ${If} $replaceUser != ""
    StrCpy $0 HKCU
    StrCpy $1 CurrentUser
    Call RemoveEarlier
  ${EndIf}
  ${If} $replaceMachine != ""
    StrCpy $0 HKLM
    StrCpy $1 AllUsers
    Call RemoveEarlier
  ${EndIf}
  ClearErrors
  CreateDirectory "$INSTDIR"
  ${If} ${Errors}
  ${OrIfNot} ${FileExists} "$INSTDIR\*.*"
    !insertmacro Fail "Не удалось создать папку $INSTDIR. Выберите другую папку или попросите администратора помочь с установкой."
  ${EndIf}
  SetOutPath "$INSTDIR"
  ClearErrors
  File /r "${DEPLOY}\*.*"
  File "/oname=Uninstall.exe" "${LAUNCHER}"
  CreateDirectory "$INSTDIR\uninstall"
  WriteUninstaller "$INSTDIR\uninstall\proftest-uninstall.exe"
  ${If} ${Errors}
    !insertmacro Fail "Не удалось записать файлы программы в папку $INSTDIR. Выберите другую папку или попросите администратора помочь с установкой."
  ${EndIf}

  CreateDirectory "$SMPROGRAMS\${MENU_FOLDER}"
  CreateShortcut "$SMPROGRAMS\${MENU_FOLDER}\${MENU_ENTRY}.lnk" "$INSTDIR\proftest.exe"
  CreateShortcut "$SMPROGRAMS\${MENU_FOLDER}\Удалить программу.lnk" "$INSTDIR\Uninstall.exe" \
    "/$MultiUser.InstallMode"
  ${If} $desktopShortcut == 1
    Call MakeDesktopShortcut
  ${EndIf}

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
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Contact" "${PUBLISHER}, тел. ${CONTACT_TELEPHONE}, ${CONTACT_EMAIL}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "HelpTelephone" "${CONTACT_TELEPHONE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "HelpLink" "mailto:${CONTACT_EMAIL}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "mailto:${CONTACT_EMAIL}"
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
  Delete "${DESKTOP_SHORTCUT}"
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
