; The Windows installer of Tolvaner, made by scripts/package-windows.sh with
; Debian's makensis. It installs into Program Files, adds a Start-menu entry
; for all users and an uninstaller, and writes the marker installed.txt
; beside the programs: with it the window keeps each user's settings file,
; tolvaner.ini, in that user's own %APPDATA%\Tolvaner, made at their first
; start, wherever it is started (Program Files is not the user's to write).
;
; Given by makensis -D...: VERSION, STAGE (the folder of the files to
; install), OUTFILE, and FILES_NSH (an include with the File and Delete lines
; of the staged files, so that the uninstaller removes what was installed and
; nothing else).

; A 64-bit installer, like the programs it installs (it also runs under a
; wine that has no 32-bit side).
Target amd64-unicode
!include MUI2.nsh

Name "Tolvaner ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tolvaner"
InstallDirRegKey HKLM "Software\Tolvaner" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
Icon "${STAGE}/tolvaner.ico"
UninstallIcon "${STAGE}/tolvaner.ico"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tolvaner"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartTheProgram
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "Tolvaner"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "Tolvaner Setup"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "The Tolvaner developers"

Function StartTheProgram
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\tolvaner.exe"'
FunctionEnd

; The Start menu of every user of the machine ($SMPROGRAMS), in the
; installer and the uninstaller alike.
Function .onInit
    SetShellVarContext all
FunctionEnd
Function un.onInit
    SetShellVarContext all
FunctionEnd

Section "Tolvaner"
    SetOutPath "$INSTDIR"
    !include "${FILES_NSH}"
    FileOpen $0 "$INSTDIR\installed.txt" w
    FileWrite $0 "Installed by the Tolvaner installer. Its presence tells tolvaner.exe that it is$\r$\n"
    FileWrite $0 "installed: each user's settings file, tolvaner.ini, is then kept in that user's$\r$\n"
    FileWrite $0 "own %APPDATA%\Tolvaner, made at the first start, unless the folder the program$\r$\n"
    FileWrite $0 "starts in holds a tolvaner.ini of its own.$\r$\n"
    FileClose $0
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The Start-menu entry; its working folder (the output path at its
    ; making) is the program's own, the settings go to the user's folder.
    CreateDirectory "$SMPROGRAMS\Tolvaner"
    CreateShortcut "$SMPROGRAMS\Tolvaner\Tolvaner.lnk" "$INSTDIR\tolvaner.exe" "" "$INSTDIR\tolvaner.ico"

    WriteRegStr HKLM "Software\Tolvaner" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tolvaner ${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Tolvaner developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tolvaner.ico"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The installed files go one by one, then the folders if they are empty, so
; that nothing the user put beside them is lost. The settings folders in
; each user's %APPDATA% hold their settings and stay.
Section "Uninstall"
    !define UNINSTALLING
    !include "${FILES_NSH}"
    Delete "$INSTDIR\installed.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Tolvaner\Tolvaner.lnk"
    RMDir "$SMPROGRAMS\Tolvaner"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\Tolvaner"
SectionEnd
