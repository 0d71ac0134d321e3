; The Windows installer: the program folder into the user's own programs folder, no administrator rights needed.
; Made by make_setup.sh, which passes
;   VERSION        the program's version, three numbers
;   OUTFILE        the setup program to write
;   FILES          a list of File lines for every file of the program folder but config/, and for
;                  installed_files.txt, which names each of them (a path from the folder a line)
;   REMOVE_FILES   the matching Delete and RMDir lines, deepest folders last
;   DATABASE       the shipped database, put into config/ only where none is yet
;   ICON           (optional) the program's icon for the installer and the uninstaller
;   COMPRESSOR     (optional) instead of solid LZMA, the smallest and slowest to make
; The installed folder stays writable for its user, so the program keeps its config/ there.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
!ifndef COMPRESSOR
  !define COMPRESSOR "/SOLID lzma"
!endif
SetCompressor ${COMPRESSOR}

!include MUI2.nsh
!include FileFunc.nsh
!include TextFunc.nsh
!include StrFunc.nsh
${StrLoc}

!define PRODUCT quillet
!define PUBLISHER "Velkor Software"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\quillet"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The program's own autostart value.
!define RUN_VALUE velkor_mouse

Name "${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Velkor"
; An upgrade goes where the earlier version is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\quillet.exe"
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString ProgramFiles ${LANG_ENGLISH} "Program"
LangString ProgramFiles ${LANG_RUSSIAN} "Программа"
LangString RemoveConfig ${LANG_ENGLISH} "My profiles, macros and settings (config folder)"
LangString RemoveConfig ${LANG_RUSSIAN} "Мои профили, макросы и настройки (папка config)"
LangString ProgramRunning ${LANG_ENGLISH} "quillet is running. Quit it with Quit in the menu of its tray icon, then press Retry."
LangString ProgramRunning ${LANG_RUSSIAN} "quillet запущен. Закройте его пунктом «Выход» в меню его значка в трее и нажмите «Повтор»."
LangString ShortcutComment ${LANG_ENGLISH} "Give the buttons of a gaming mouse new meanings"
LangString ShortcutComment ${LANG_RUSSIAN} "Новые назначения для кнопок игровой мыши"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${PUBLISHER}"

; A running program's files cannot be replaced or removed, and a half-renewed folder would not start. Windows
; refuses to open a running program for writing; opening it so changes nothing. A silent run cannot ask: it fails
; with exit code 3.
!macro WAIT_FOR_PROGRAM_TO_END UN
Function ${UN}wait_for_program_to_end
  retry:
    IfFileExists "$INSTDIR\quillet.exe" 0 done
    ClearErrors
    FileOpen $0 "$INSTDIR\quillet.exe" a
    IfErrors 0 closed
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramRunning)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 3
    Abort "$(ProgramRunning)"
  closed:
    FileClose $0
  done:
FunctionEnd
!macroend
!insertmacro WAIT_FOR_PROGRAM_TO_END ""
!insertmacro WAIT_FOR_PROGRAM_TO_END "un."

; An upgrade: what the earlier version installed and this one does not would stay behind, so every file the earlier
; version's installed_files.txt names goes first, with the folders that leaves empty; this version's files follow.
; The list lies in a folder the user can write: a line that would leave the installation folder or reach into the
; user's config/ is passed over.
Function remove_earlier_files
  ClearErrors
  FileOpen $0 "$INSTDIR\installed_files.txt" r
  IfErrors done
  next:
    ClearErrors
    FileRead $0 $1
    IfErrors end
    ${TrimNewLines} $1 $1
    StrCmp $1 "" next
    StrCpy $2 $1 1
    StrCmp $2 "\" next
    StrCmp $2 "/" next
    ${StrLoc} $2 $1 ":" ">"
    StrCmp $2 "" 0 next
    ${StrLoc} $2 $1 ".." ">"
    StrCmp $2 "" 0 next
    StrCpy $2 $1 7
    StrCmp $2 "config\" next
    StrCmp $2 "config/" next
    Delete "$INSTDIR\$1"
    ${GetParent} "$INSTDIR\$1" $2
  up:
    StrCmp $2 "$INSTDIR" next
    StrCmp $2 "" next
    RMDir $2
    ${GetParent} $2 $2
    Goto up
  end:
  FileClose $0
  done:
FunctionEnd

Section "-$(ProgramFiles)"
  Call wait_for_program_to_end
  Call remove_earlier_files
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  ; The user's database and settings survive an upgrade untouched.
  SetOutPath "$INSTDIR\config"
  SetOverwrite off
  File "/oname=db.sqlite" "${DATABASE}"
  SetOverwrite on
  ; The program's first language is the one this setup spoke: its settings file's first line, the only one it
  ; needs (the model and the start-up hint take their defaults). A settings file already there keeps its choice.
  IfFileExists "$INSTDIR\config\tavo.ini" settings_kept
  StrCpy $0 "eng"
  StrCmp $LANGUAGE ${LANG_RUSSIAN} 0 +2
  StrCpy $0 "rus"
  FileOpen $1 "$INSTDIR\config\tavo.ini" w
  FileWrite $1 "$0$\r$\n"
  FileClose $1
  settings_kept:

  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\quillet.exe" "" "$INSTDIR\quillet.exe" 0 \
    SW_SHOWNORMAL "" "$(ShortcutComment)"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\quillet.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "https://www.velkor.example/"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there goes: a folder chosen by the user may hold other files.
Section "-un.$(ProgramFiles)"
  Call un.wait_for_program_to_end
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  !include "${REMOVE_FILES}"
  Delete "$INSTDIR\uninstall.exe"
SectionEnd

; Unticked unless the user ticks it, and never in a silent uninstall: the configuration stays.
Section /o "un.$(RemoveConfig)"
  ; The files the program keeps there: the database with its write-ahead files, a restore's safety copy and
  ; staged file, the settings and the side files they are written through.
  Delete "$INSTDIR\config\db.sqlite"
  Delete "$INSTDIR\config\db.sqlite-wal"
  Delete "$INSTDIR\config\db.sqlite-shm"
  Delete "$INSTDIR\config\db.sqlite-journal"
  Delete "$INSTDIR\config\db.sqlite.restore"
  Delete "$INSTDIR\config\db.bak"
  Delete "$INSTDIR\config\tavo.ini"
  Delete "$INSTDIR\config\*.part"
  ; The instance lock that a program which was killed or crashed leaves behind.
  Delete "$INSTDIR\config\quillet.lock"
  RMDir "$INSTDIR\config"
SectionEnd

Section "-un.Folder"
  RMDir "$INSTDIR"
SectionEnd
