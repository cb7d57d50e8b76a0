; Example NSIS installer for an extension dictionary: it installs dicsetup.exe and the nine
; dictionary files into one folder and has the tool register them there. Copy it and change the
; names; the call of the tool is the part to keep as it is.
;
;   makensis -DTOOLDIR=<folder of dicsetup.exe> -DDICDIR=<folder of the dictionaries>
;            -DOUTFILE=setup.exe dicsetup-example.nsi
;
; Run it as any installer: "setup.exe", or silently "setup.exe /S /D=C:\Program Files\Vez Dic".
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
