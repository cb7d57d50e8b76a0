; Example NSIS installer for an extension dictionary: it installs dicsetup.exe, dicremove.exe and
; the nine dictionary files into one folder and has the setup register them there; its
; uninstaller has dicremove.exe take the registrations back before it deletes the files. Copy it
; and change the names; the calls of the two exes are the parts to keep as they are.
;
;   makensis -DTOOLDIR=<folder of the two exes> -DDICDIR=<folder of the dictionaries>
;            -DOUTFILE=vezdic-setup.exe dicsetup-example.nsi
;
; Run it as any installer: "vezdic-setup.exe", or silently
; "vezdic-setup.exe /S /D=C:\Program Files\Vez Dic";
; uninstall from Add/Remove Programs or with "uninstall.exe" in that folder (silently:
; "uninstall.exe /S"). Installing over an existing copy (a reinstallation, or a newer version into
; the same folder) copies the files again and runs the setup again, which changes nothing.
;
; Which Windows: the default build is a 32-bit Unicode installer, for Windows 2000 to 11.
; Windows 95, 98 and Me run no Unicode installer: -DANSI builds an ANSI one from the same script,
; for Windows 95 to 11 (it hands the tool the folder in the system's code page, as the tool wants
; it, where the Unicode one converts). -DAMD64 makes a 64-bit installer instead: the project's
; tests need that where 32-bit programs run under an emulator, which cannot start one 32-bit
; program from another; on Windows either works.

!ifdef AMD64
  Target amd64-unicode
!else ifdef ANSI
  Unicode false
!else
  Unicode true
!endif

!ifndef OUTFILE
  !define OUTFILE "vezdic-setup.exe"
!endif

Name "Vez Extension Dictionary"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Vez\Dic"
; The tool writes HKEY_USERS\.DEFAULT and opens HKEY_LOCAL_MACHINE keys: it needs administrator
; rights, and asks for them itself. Run it from the elevated installer so it starts without a
; second prompt.
RequestExecutionLevel admin
ShowInstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VezExtensionDictionary"

; RequestExecutionLevel asks for the rights on Vista and later only (UAC): on Windows 2000 and XP
; a limited user's installation would "succeed" while the IME 2000/2002 lists cannot be written,
; and the tool would delete those dictionaries without a word. So the installer checks itself.
; Windows 95, 98 and Me have no accounts: UserInfo reports "Admin" there.
!macro RequireAdministrator
  UserInfo::GetAccountType
  Pop $0
  StrCmp $0 "Admin" administrator
    MessageBox MB_OK|MB_ICONSTOP "Administrator rights are needed: log on as an administrator and run this again." /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  administrator:
!ifdef AMD64
  ; The 64-bit build keeps its Add/Remove Programs entry where the 32-bit one has it, so that
  ; either finds and replaces the other's.
  SetRegView 32
!endif
!macroend

Function .onInit
  !insertmacro RequireAdministrator
FunctionEnd

Function un.onInit
  !insertmacro RequireAdministrator
FunctionEnd

Section "Dictionary"
  SetOutPath "$INSTDIR"
  File "${TOOLDIR}/dicsetup.exe"
  File "${TOOLDIR}/dicremove.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; All nine: the tool keeps the ones whose input method is installed and deletes the others.
  File "${DICDIR}/VezDim97.dic"
  File "${DICDIR}/VezDim98.dic"
  File "${DICDIR}/VezDim20.dic"
  File "${DICDIR}/VezDim22.dic"
  File "${DICDIR}/VezDat10.dic"
  File "${DICDIR}/VezDat11.dic"
  File "${DICDIR}/VezDat12.dic"
  File "${DICDIR}/VezDat13.dic"
  File "${DICDIR}/VezDat14.dic"

  ; Once every dictionary is in place: the folder is the whole command-line tail, unquoted and
  ; verbatim, blanks and all. Quotes would become part of the folder's name, and then no
  ; dictionary is found and nothing is registered. A silent installation has nobody to answer the
  ; tool's warnings: /quiet shows none and writes them to the log, whose name alone is quoted.
  ClearErrors
  IfSilent 0 interactive
    ExecWait '"$INSTDIR\dicsetup.exe" /quiet /log="$TEMP\dicsetup.log" $INSTDIR' $0
    Goto ran
  interactive:
    ExecWait '"$INSTDIR\dicsetup.exe" $INSTDIR' $0
  ran:
  IfErrors 0 started
    Abort "dicsetup.exe could not be started."
  started:
  DetailPrint "dicsetup.exe finished (exit code $0)."
  ; Without /quiet the exit code is always 0: what could not be registered the tool tells the user
  ; itself, in its warnings. With /quiet: 0 done; 1 something needs attention (the log says
  ; what); 2 no folder, 3 no such folder (a mistake in this installer). The installation is
  ; complete either way; a silent one ends with 100 + the code, so that whoever deployed it sees
  ; it: 101, 102 or 103.
  StrCmp $0 "0" registered
    IntOp $1 $0 + 100
    SetErrorLevel $1
  registered:

  ; Add/Remove Programs lists the uninstaller.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Vez Extension Dictionary"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Vez"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; First the registrations, while the folder still holds the remover: the same folder, passed
  ; the same way as to the setup (silently with a log: it never shows anything).
  ClearErrors
  IfSilent 0 interactive
    ExecWait '"$INSTDIR\dicremove.exe" /quiet /log="$TEMP\dicremove.log" $INSTDIR' $0
    Goto ran
  interactive:
    ExecWait '"$INSTDIR\dicremove.exe" $INSTDIR' $0
  ran:
  IfErrors 0 removed
    StrCpy $0 "not started"
  removed:
  ; 0: nothing names the dictionaries any more. 1: an input method still names one (its list or
  ; profile could not be changed or read). The uninstallation goes on either way: the user wants
  ; the program gone, and stopping here would keep the files without making the registration
  ; work. The user is told what is left to do by hand; a silent uninstallation ends with 101 (the
  ; log names what remains).
  DetailPrint "dicremove.exe finished (exit code $0)."
  StrCmp $0 "0" taken_back
    MessageBox MB_OK|MB_ICONEXCLAMATION "An input method still lists the extension dictionary. Remove it in the input method's properties." /SD IDOK
    SetErrorLevel 101
  taken_back:
  Delete "$INSTDIR\VezDim97.dic"
  Delete "$INSTDIR\VezDim98.dic"
  Delete "$INSTDIR\VezDim20.dic"
  Delete "$INSTDIR\VezDim22.dic"
  Delete "$INSTDIR\VezDat10.dic"
  Delete "$INSTDIR\VezDat11.dic"
  Delete "$INSTDIR\VezDat12.dic"
  Delete "$INSTDIR\VezDat13.dic"
  Delete "$INSTDIR\VezDat14.dic"
  Delete "$INSTDIR\dicsetup.exe"
  Delete "$INSTDIR\dicremove.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
