; Example NSIS installer for an extension dictionary: it installs dicsetup.exe, dicremove.exe and
; the nine dictionary files into one folder and has the setup register them there; its
; uninstaller has dicremove.exe take the registrations back before it deletes the files. Copy it
; and change the names; the calls of the two exes are the parts to keep as they are.
;
;   makensis -DTOOLDIR=<folder of the two exes> -DDICDIR=<folder of the dictionaries>
;            -DOUTFILE=setup.exe dicsetup-example.nsi
;
; Run it as any installer: "setup.exe", or silently "setup.exe /S /D=C:\Program Files\Vez Dic";
; uninstall with "uninstall.exe" in that folder (silently: "uninstall.exe /S").
;
; Build it as the 32-bit Unicode installer it is (the default here). -DAMD64 makes a 64-bit
; installer instead: the project's tests need that where 32-bit programs run under an emulator,
; which cannot start one 32-bit program from another; on Windows either works.

!ifdef AMD64
  Target amd64-unicode
!else
  Unicode true
!endif

!ifndef OUTFILE
  !define OUTFILE "setup.exe"
!endif

Name "Vez Extension Dictionary"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Vez\Dic"
; The tool writes HKEY_USERS\.DEFAULT and opens HKEY_LOCAL_MACHINE keys: it needs administrator
; rights, and asks for them itself. Run it from the elevated installer so it starts without a
; second prompt.
RequestExecutionLevel admin
ShowInstDetails show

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
  ; dictionary is found and nothing is registered.
  ClearErrors
  ExecWait '"$INSTDIR\dicsetup.exe" $INSTDIR' $0
  IfErrors 0 started
    Abort "dicsetup.exe could not be started."
  started:
  ; The exit code is always 0: what could not be registered the tool tells the user itself, in
  ; its warnings. There is nothing to decide on here.
  DetailPrint "dicsetup.exe finished (exit code $0)."
!ifdef EXIT_CODE_FILE
  ; For the project's test: what the installer saw.
  FileOpen $1 "${EXIT_CODE_FILE}" w
  FileWrite $1 "$0"
  FileClose $1
!endif
SectionEnd

Section "Uninstall"
  ; First the registrations, while the folder still holds the remover: the same folder, passed
  ; the same way as to the setup.
  ClearErrors
  ExecWait '"$INSTDIR\dicremove.exe" $INSTDIR' $0
  IfErrors 0 removed
    StrCpy $0 "not started"
  removed:
  ; 0: nothing names the dictionaries any more. 1: an input method still names one (its list or
  ; profile could not be changed or read). The uninstallation goes on either way: the user wants
  ; the program gone, and stopping here would keep the files without making the registration
  ; work. The user is told what is left to do by hand; a silent uninstallation only logs it.
  DetailPrint "dicremove.exe finished (exit code $0)."
  StrCmp $0 "0" taken_back
    MessageBox MB_OK|MB_ICONEXCLAMATION "An input method still lists the extension dictionary. Remove it in the input method's properties." /SD IDOK
  taken_back:
!ifdef EXIT_CODE_FILE
  FileOpen $1 "${EXIT_CODE_FILE}" w
  FileWrite $1 "$0"
  FileClose $1
!endif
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
SectionEnd
