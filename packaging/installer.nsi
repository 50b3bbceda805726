; The Windows installer of the suite. scripts/package.sh generates the lists
; of files and shortcuts from what `cmake --install` staged and passes:
;   VERSION   the suite's version, e.g. 1.05
;   STAGE     the staged folder (the programs, the user guide, the licence)
;   LISTS     the folder with the generated files.nsh, unfiles.nsh,
;             shortcuts.nsh and unshortcuts.nsh
;   OUTFILE   the installer to write
;   ESTIMATED_SIZE_KB  the size of the installed files
;   ICON      the icon of the installer and the uninstaller
; It installs for the current user, so it needs no administrator rights:
; the programs under %LOCALAPPDATA%\Programs\Tempra, shortcuts in the user's
; Start menu, and an entry in the user's list of installed programs.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user
; Sharp at every scale: the installer's own windows are drawn for the
; system's DPI, and it says it runs on Windows 7 to 11.
ManifestDPIAware true
ManifestSupportedOS all

!include "LogicLib.nsh"
!include "WinMessages.nsh"

!define PRODUCT "Tempra"
!define PUBLISHER "The Tempra Developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tempra"
!define MENU_FOLDER "$SMPROGRAMS\Tempra"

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
Page license
Page directory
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
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.CloseRunningPrograms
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
