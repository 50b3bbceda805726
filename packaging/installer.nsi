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

Section "Install"
  SetShellVarContext current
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
  ; Only what was installed: schedules, tempra.dsk and logs the user made stay.
  !include "${LISTS}\unfiles.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  !include "${LISTS}\unshortcuts.nsh"
  Delete "${MENU_FOLDER}\User Guide.lnk"
  RMDir "${MENU_FOLDER}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
