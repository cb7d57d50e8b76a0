// The nine input method versions, written once: each exe builds its table of routines from this
// list, so that neither carries the other's code. Each entry gives the version's name in messages
// and the log, its dictionary file, where it keeps its dictionaries (a registry
// sub-key, a profile file name in the Windows directory, or a folder in the application data),
// and the stem of its routines' names: Setup<stem> and Remove<stem>.
#pragma once

#define DICTIONARY_VERSIONS(VERSION)                                                              \
  VERSION("IME97", "VezDim97.dic", "Software\\Microsoft\\Ime\\msime97\\Dictionaries", Ime97)      \
  VERSION("IME98", "VezDim98.dic",                                                                \
          "Software\\Microsoft\\Windows\\CurrentVersion\\Ime\\Japan\\IME98\\Dictionaries", Ime98) \
  VERSION(                                                                                        \
      "IME2000", "VezDim20.dic",                                                                  \
      ".DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Ime\\Japan\\IMEJP\\Dictionaries",  \
      Ime2000)                                                                                    \
  VERSION("IME2002", "VezDim22.dic", ".DEFAULT\\Software\\Microsoft\\IMEJP\\8.0\\Dictionaries",   \
          Ime2002)                                                                                \
  VERSION("ATOK10", "VezDat10.dic", "atok10w.ini", Atok10)                                        \
  VERSION("ATOK11", "VezDat11.dic", "atok11w.ini", Atok11)                                        \
  VERSION("ATOK12", "VezDat12.dic", "Software\\Justsystem\\ATOK\\12.0\\Profile", Atok12)          \
  VERSION("ATOK13", "VezDat13.dic", "Software\\Justsystem\\ATOK\\13.0\\Profile", Atok13)          \
  VERSION("ATOK14", "VezDat14.dic", "Justsystem\\Atok14\\", Atok14)
