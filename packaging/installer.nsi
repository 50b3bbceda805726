; The Windows installer of the suite. scripts/package.sh generates the lists
; of files and shortcuts from what `cmake --install` staged and passes:
;   VERSION   the suite's version, e.g. 1.05
;   STAGE     the staged folder (the programs, the user guide, the licence)
;   LISTS     the folder with the generated files.nsh, unfiles.nsh,
;             shortcuts.nsh, unshortcuts.nsh and the logon*.nsh of the page
;             "Start when you log on" (one check box per GUI program)
;   OUTFILE   the installer to write
;   ESTIMATED_SIZE_KB  the size of the installed files
;   ICON      the icon of the installer and the uninstaller
; It installs for the current user, so it needs no administrator rights:
; the programs under %LOCALAPPDATA%\Programs\Tempra, shortcuts in the user's
; Start menu, an entry in the user's list of installed programs, and, for the
; programs chosen on its log-on page (all of them unless told otherwise), a
; value in the user's Run key that starts the program when the user logs on:
;   "C:\...\tempra.exe" /logon
; /S takes the page's defaults (every program starts at log-on); /NOSTART
; leaves every box empty, so that none does.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user
; Sharp at every scale: the installer's own windows are drawn for the
; system's DPI, and it says it runs on Windows 7 to 11.
ManifestDPIAware true
ManifestSupportedOS all

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "nsDialogs.nsh"
!include "WinMessages.nsh"

!define PRODUCT "Tempra"
!define PUBLISHER "The Tempra Developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tempra"
!define MENU_FOLDER "$SMPROGRAMS\Tempra"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "${PRODUCT} ${VERSION}"
Caption "${PRODUCT} ${VERSION} Setup"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tempra"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (C) 2026 The Tempra Developers"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"

LicenseData "${STAGE}\LICENSE.txt"
!include "${LISTS}\logon_vars.nsh"
Var LogonTop

Page license
Page directory
Page custom LogonPage LogonPageLeave
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; A running program's files cannot be replaced or removed: the suite's
; programs that run are closed first, found by their main windows (tempra's
; frame, Wakely's main dialog, of which several copies may run, and calico's
; hidden window). Each is asked as Windows asks when a program's files must be
; replaced: tempra and calico are sent WM_CLOSE (tempra asks first when its
; schedule has unsaved changes), Wakely the end-of-session message (its
; alarms are always saved). Run interactively, setup says which it closes and
; may be cancelled; silently, it closes them. A program still running after
; ten seconds stops setup before it changes anything (exit code 2).
; Asks each window of a kind in turn and waits up to two seconds for it to go;
; one that stays (a question open) is left to the wait that follows.
!macro ASK_TO_CLOSE CLASS TITLE MESSAGE WPARAM LPARAM
  StrCpy $3 0
  ${Do}
    FindWindow $1 "${CLASS}" "${TITLE}"
    ${If} $1 = 0
    ${OrIf} $3 >= 20
      ${Break}
    ${EndIf}
    SendMessage $1 ${MESSAGE} ${WPARAM} ${LPARAM} /TIMEOUT=2000
    StrCpy $4 0
    ${Do}
      StrCpy $5 0
      IsWindow $1 0 +2
        StrCpy $5 1
      ${If} $5 = 0
      ${OrIf} $4 >= 20
        ${Break}
      ${EndIf}
      Sleep 100
      IntOp $4 $4 + 1
    ${Loop}
    ${If} $5 = 1
      ${Break}
    ${EndIf}
    IntOp $3 $3 + 1
  ${Loop}
!macroend

!macro NOTE_RUNNING CLASS TITLE NAME
  FindWindow $1 "${CLASS}" "${TITLE}"
  ${If} $1 <> 0
    ${If} $R0 != ""
      StrCpy $R0 "$R0, "
    ${EndIf}
    StrCpy $R0 "$R0${NAME}"
  ${EndIf}
!macroend

!macro CLOSE_PROGRAMS_FUNCTIONS UN
; $R0: the names of the suite's programs running now, "" when none.
Function ${UN}RunningPrograms
  StrCpy $R0 ""
  !insertmacro NOTE_RUNNING "WinlayerFrame" "" "Tempra"
  !insertmacro NOTE_RUNNING "#32770" "Main Wakely dialog" "Wakely"
  !insertmacro NOTE_RUNNING "Calico" "Calico" "Calico"
FunctionEnd

Function ${UN}CloseRunningPrograms
  Call ${UN}RunningPrograms
  ${If} $R0 == ""
    Return
  ${EndIf}
  MessageBox MB_OKCANCEL|MB_ICONINFORMATION "Setup must close $R0 first.$\r$\n$\r$\nTempra asks \
      first if its schedule has unsaved changes; Wakely's alarms and Calico's settings are \
      kept." /SD IDOK IDOK close
  SetErrorLevel 2
  Abort "Cancelled: $R0 still running."
  close:
  !insertmacro ASK_TO_CLOSE "WinlayerFrame" "" ${WM_CLOSE} 0 0
  !insertmacro ASK_TO_CLOSE "#32770" "Main Wakely dialog" ${WM_ENDSESSION} 1 1
  !insertmacro ASK_TO_CLOSE "Calico" "Calico" ${WM_CLOSE} 0 0
  StrCpy $2 0
  ${Do}
    Call ${UN}RunningPrograms
    ${If} $R0 == ""
      Return
    ${EndIf}
    ${If} $2 >= 100
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$R0 is still running. Close it, then \
          choose Retry." /SD IDCANCEL IDRETRY retry
      SetErrorLevel 2
      Abort "Stopped: $R0 still running."
      retry:
      StrCpy $2 0
      Goto close
    ${EndIf}
    Sleep 100
    IntOp $2 $2 + 1
  ${Loop}
FunctionEnd
!macroend
!insertmacro CLOSE_PROGRAMS_FUNCTIONS ""
!insertmacro CLOSE_PROGRAMS_FUNCTIONS "un."

; ---- Starting at log-on ----------------------------------------------------

Function .onInit
  ; Every box checked, or none with /NOSTART.
  StrCpy $R1 ${BST_CHECKED}
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/NOSTART" $R2
  ${IfNot} ${Errors}
    StrCpy $R1 ${BST_UNCHECKED}
  ${EndIf}
  !include "${LISTS}\logon_init.nsh"
FunctionEnd

!macro LOGON_BOX N TEXT
  StrCpy $1 $LogonTop
  ${NSD_CreateCheckbox} 10u $1u 100% 12u "${TEXT}"
  Pop $LogonBox${N}
  ${NSD_SetState} $LogonBox${N} $LogonState${N}
  IntOp $LogonTop $LogonTop + 16
!macroend

Function LogonPage
  nsDialogs::Create 1018
  Pop $0
  ${If} $0 == error
    Abort
  ${EndIf}
  ${NSD_CreateLabel} 0 0 100% 30u "Start these programs whenever you log on to Windows, \
      so that your events run and your alarms ring without your starting them. Each \
      program can switch this later in its own menu."
  Pop $0
  StrCpy $LogonTop 38
  !include "${LISTS}\logon_boxes.nsh"
  nsDialogs::Show
FunctionEnd

Function LogonPageLeave
  !include "${LISTS}\logon_leave.nsh"
FunctionEnd

; $R9: a Run value. $R8: the program it starts (inside its quotes, or up to
; the first blank).
!macro RUN_VALUE_PROGRAM_FUNCTION UN
Function ${UN}RunValueProgram
  StrCpy $R8 ""
  StrCpy $R7 0
  StrCpy $R6 "$R9" 1
  StrCpy $R5 " "
  ${If} $R6 == '"'
    StrCpy $R5 '"'
    StrCpy $R7 1
  ${EndIf}
  ${Do}
    StrCpy $R6 "$R9" 1 $R7
    ${If} $R6 == ""
    ${OrIf} $R6 == $R5
      ${Break}
    ${EndIf}
    StrCpy $R8 "$R8$R6"
    IntOp $R7 $R7 + 1
  ${Loop}
FunctionEnd
!macroend
!insertmacro RUN_VALUE_PROGRAM_FUNCTION ""
!insertmacro RUN_VALUE_PROGRAM_FUNCTION "un."

; A checked program gets its value, unless its value already starts this
; installation's program (it may name tempra's schedule, chosen in tempra);
; an unchecked one loses the value that starts this installation's program.
!macro LOGON_VALUE STATE NAME EXE
  ReadRegStr $R9 HKCU "${RUN_KEY}" "${NAME}"
  Call RunValueProgram
  ${If} ${STATE} == ${BST_CHECKED}
    ${If} $R8 != "$INSTDIR\${EXE}"
      WriteRegStr HKCU "${RUN_KEY}" "${NAME}" '"$INSTDIR\${EXE}" /logon'
    ${EndIf}
  ${ElseIf} $R8 == "$INSTDIR\${EXE}"
    DeleteRegValue HKCU "${RUN_KEY}" "${NAME}"
  ${EndIf}
!macroend

; Removing the installation removes the values that start its programs; a
; value that starts a copy elsewhere stays.
!macro REMOVE_LOGON_VALUE NAME EXE
  ReadRegStr $R9 HKCU "${RUN_KEY}" "${NAME}"
  Call un.RunValueProgram
  ${If} $R8 == "$INSTDIR\${EXE}"
    DeleteRegValue HKCU "${RUN_KEY}" "${NAME}"
  ${EndIf}
!macroend

Section "Install"
  SetShellVarContext current
  Call CloseRunningPrograms
  SetOutPath "$INSTDIR"
  !include "${LISTS}\files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The programs keep tempra.dsk and their logs in their current folder: the
  ; shortcuts start them in the user's Documents, where schedules are kept.
  CreateDirectory "${MENU_FOLDER}"
  SetOutPath "$DOCUMENTS"
  !include "${LISTS}\shortcuts.nsh"
  CreateShortCut "${MENU_FOLDER}\User Guide.lnk" "$INSTDIR\user-guide.txt"
  SetOutPath "$INSTDIR"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tempra.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${ESTIMATED_SIZE_KB}

  !include "${LISTS}\logon_write.nsh"
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.CloseRunningPrograms
  !include "${LISTS}\unlogon.nsh"
  ; Only what was installed: schedules, tempra.dsk and logs the user made stay,
  ; and so do Wakely's alarm.ini and Calico's registry settings.
  !include "${LISTS}\unfiles.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  !include "${LISTS}\unshortcuts.nsh"
  Delete "${MENU_FOLDER}\User Guide.lnk"
  RMDir "${MENU_FOLDER}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
