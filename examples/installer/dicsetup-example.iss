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
; program's own path itself.
; No postinstall (an optional step after the last page, run as the user who started Setup, not
; elevated: the tool would not start), no nowait (the installation must not end before the
; tool), no runasoriginaluser (not elevated, as above).
Filename: "{app}\dicsetup.exe"; Parameters: "{app}"; StatusMsg: "{cm:RegisteringDictionaries}"

[UninstallRun]
; First step of the uninstallation, while the folder still holds the remover: the same folder,
; passed the same way. Each installation over an existing one adds this entry to the
; uninstaller's list again; the RunOnceId makes it run once.
Filename: "{app}\dicremove.exe"; Parameters: "{app}"; RunOnceId: "TakeBackRegistration"
