; Example Inno Setup installer for an extension dictionary: it installs dicsetup.exe,
; dicremove.exe and the nine dictionary files into one folder and has the setup register them
; there; its uninstaller has dicremove.exe take the registrations back before it deletes the
; files. Copy it and change the names, the AppId and the folder; the [Run] and [UninstallRun]
; entries are the parts to keep as they are.
;
;   ISCC.exe /DToolDir=<folder of the two exes> /DDicDir=<folder of the dictionaries> dicsetup-example.iss
;
; Run it as any installer: "setup.exe", or silently
; "setup.exe /VERYSILENT /SUPPRESSMSGBOXES /DIR="C:\Program Files\Vez Dic""; uninstall from the
; Control Panel or with "unins000.exe" in that folder (silently: "unins000.exe /VERYSILENT").
;
; Inno Setup 6.4 makes installers for Windows 7 SP1 to 11 only (its compiler refuses an older
; MinVersion); the setup's own requirements reach back to Windows 95. Its installers are 32-bit
; programs, as the two exes are.

#ifndef ToolDir
  #define ToolDir "."
#endif
#ifndef DicDir
  #define DicDir "."
#endif
#ifndef AppVersion
  #define AppVersion "1.0"
#endif

[Setup]
; The AppId ties a reinstallation or a newer version to the installed one: keep it across versions.
AppId={{8D0F3A6E-5B2C-4E19-A7D4-3C6B1E9F2A05}
AppName=Vez 拡張辞書
AppVersion={#AppVersion}
AppPublisher=Vez
DefaultDirName={autopf}\Vez\Dic
DisableProgramGroupPage=yes
; The tool writes HKEY_USERS\.DEFAULT and opens HKEY_LOCAL_MACHINE keys: it needs administrator
; rights, and asks for them in its manifest. Setup runs elevated, and so do its [Run] and
; [UninstallRun] entries: the tool then starts without a second prompt.
PrivilegesRequired=admin
ShowLanguageDialog=no
WizardStyle=modern
OutputBaseFilename=setup

[Languages]
Name: "ja"; MessagesFile: "compiler:Languages\Japanese.isl"

[CustomMessages]
ja.RegisteringDictionaries=拡張辞書を登録しています...

[Files]
Source: "{#ToolDir}\dicsetup.exe"; DestDir: "{app}"; Flags: ignoreversion
Source: "{#ToolDir}\dicremove.exe"; DestDir: "{app}"; Flags: ignoreversion
; All nine: the tool keeps the ones whose input method is installed and deletes the others.
Source: "{#DicDir}\VezDim97.dic"; DestDir: "{app}"; Flags: ignoreversion
Source: "{#DicDir}\VezDim98.dic"; DestDir: "{app}"; Flags: ignoreversion
Source: "{#DicDir}\VezDim20.dic"; DestDir: "{app}"; Flags: ignoreversion
Source: "{#DicDir}\VezDim22.dic"; DestDir: "{app}"; Flags: ignoreversion
Source: "{#DicDir}\VezDat10.dic"; DestDir: "{app}"; Flags: ignoreversion
Source: "{#DicDir}\VezDat11.dic"; DestDir: "{app}"; Flags: ignoreversion
Source: "{#DicDir}\VezDat12.dic"; DestDir: "{app}"; Flags: ignoreversion
Source: "{#DicDir}\VezDat13.dic"; DestDir: "{app}"; Flags: ignoreversion
Source: "{#DicDir}\VezDat14.dic"; DestDir: "{app}"; Flags: ignoreversion

[Run]
; Once every file is in place: the folder is the whole command-line tail, unquoted and verbatim,
; blanks and all ({app} has no trailing backslash; the tool adds one). Do not write """{app}""",
; the usual Inno Setup habit for paths with blanks: the quotes would become part of the folder's
; name, no dictionary would be found, and nothing would be registered. Inno Setup quotes the
; program's own path itself. A silent installation (/SILENT, /VERYSILENT) has nobody to answer
; the tool's warnings: SetupSwitches puts /quiet and a log before the folder (only the log's name
; is quoted).
; No postinstall (an optional step after the last page, run as the user who started Setup, not
; elevated: the tool would not start), no nowait (the installation must not end before the
; tool), no runasoriginaluser (not elevated, as above).
Filename: "{app}\dicsetup.exe"; Parameters: "{code:SetupSwitches}{app}"; StatusMsg: "{cm:RegisteringDictionaries}"; BeforeInstall: NoteSetupLog; AfterInstall: ReadSetupExitCode

[UninstallRun]
; First step of the uninstallation, while the folder still holds the remover: the same folder,
; passed the same way. Inno Setup fixes these parameters when it installs, so whether the
; uninstallation will be silent is not known here: the remover, which never shows anything, always
; writes its log, to the temporary folder of the account that installed. Its exit code is not
; used: Inno Setup gives it to no script, and the uninstallation goes on whatever it is (the user
; wants the program gone; the log names anything an input method still lists). Each installation
; over an existing one adds this entry to the uninstaller's list again; the RunOnceId makes it
; run once.
Filename: "{app}\dicremove.exe"; Parameters: "/log=""{%TEMP}\dicremove.log"" {app}"; RunOnceId: "TakeBackRegistration"

[Code]
// Inno Setup ignores a [Run] program's exit code and hands it to no script. In a silent
// installation the setup's code says what happened (0 done; 1 something needs attention, the log
// says what; 2 no folder and 3 no such folder, a mistake in this installer), and the log's last
// line states it: it is read from there, and the installation ends with 100 + that code when it
// is not 0 (101, 102, 103; 109 when the log holds no line of this run), so that whoever deployed
// it sees it. An interactive installation
// needs none of this: without /quiet the code is always 0 and the user has seen the warnings.
var
  SetupLogLines: Integer;
  SetupExitCode: Integer;

function SetupLogFile: String;
begin
  Result := ExpandConstant('{%TEMP}\dicsetup.log');
end;

function SetupSwitches(Param: String): String;
begin
  Result := '';
  if WizardSilent then
    Result := '/quiet /log="' + SetupLogFile + '" ';
end;

// The log is appended to: only the lines after SetupLogLines are this run's.
procedure NoteSetupLog;
var
  Lines: TArrayOfString;
begin
  SetupLogLines := 0;
  if LoadStringsFromFile(SetupLogFile, Lines) then
    SetupLogLines := GetArrayLength(Lines);
end;

// No line of this run's (the setup did not start, or could not write its log): its result is
// unknown, and that is no success either: 9, so the installation ends with 109.
procedure ReadSetupExitCode;
var
  Lines: TArrayOfString;
  I: Integer;
begin
  SetupExitCode := 0;
  if not WizardSilent then
    Exit;
  SetupExitCode := 9;
  if not LoadStringsFromFile(SetupLogFile, Lines) then
    Exit;
  for I := GetArrayLength(Lines) - 1 downto SetupLogLines do
    if Pos('exit code ', Lines[I]) = 1 then
    begin
      SetupExitCode := StrToIntDef(Copy(Lines[I], 11, 1), 9);
      Exit;
    end;
end;

function GetCustomSetupExitCode: Integer;
begin
  Result := 0;
  if SetupExitCode <> 0 then
    Result := 100 + SetupExitCode;
end;
