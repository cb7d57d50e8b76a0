// What must hold after any run of the tool on the simulated host, whatever the starting state
// and whatever host call failed: nothing of another program's is overwritten, dropped or
// deleted, every warning is one of the tool's own texts, nothing is left open.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/sim_host.h"

namespace invariants {

struct Snapshot {
  std::vector<std::string> keys;
  std::map<std::string, std::vector<sim::Value>> values;  // by key path
  std::map<std::string, std::string> files;               // Windows path -> bytes
};

Snapshot Take();

// Every way the run's result breaks the rules; empty when it keeps them. `install_dir` is the
// tool's InstallDir (with its backslash).
std::vector<std::string> Check(const Snapshot& before, const Snapshot& after,
                               const std::string& install_dir);

// Every way `after` differs from `before`: keys, values (name, type, bytes) and files (bytes).
// Empty when the state is the same.
std::vector<std::string> Differences(const Snapshot& before, const Snapshot& after);

// The registrations of install_dir's dictionaries that the input methods see now: entries of
// the IME lists and slots of the dictionary sets of every profile file that name them, as
// "<key> <value name>" or "<profile> <section> <slot key>". Disarms any injected fault first: the
// profile slots are read through the simulated host's own profile functions.
std::vector<std::string> Registrations(const std::string& install_dir);

// What a setup run left undone: each dictionary that was in the folder before the run (the paths
// in `present_before`) and now is neither registered (still there, and named by its version's
// list, both lists for IME 2000 and 2002, or the slots of each of its version's profiles that
// exist) nor gone with its version not installed. Empty when a run may say it is done. Where
// the system did not name the Windows or application-data folder, the versions that live there
// are undone. Disarms any injected fault first.
std::vector<std::string> LeftUndone(const std::vector<std::string>& present_before,
                                    const std::string& install_dir);

// Every way a removal run, from `before` to `after`, touched what it may not: it may only delete
// or empty (one zero byte, the type kept) list entries, and empty profile slots ("key="), that
// named install_dir's dictionaries; no key, file or other value or line; and no list may end in
// an entry it emptied.
std::vector<std::string> CheckRemoval(const Snapshot& before, const Snapshot& after,
                                      const std::string& install_dir);

// After a setup run (`setup`, from `original`) and a removal run on the same folder (`removed`):
// every value, key and profile line the setup did not write is as in `original` (but the
// folder's own entries of an earlier installation, which go too), and no file or key differs
// from what the setup left.
std::vector<std::string> CheckRoundTrip(const Snapshot& original, const Snapshot& setup,
                                        const Snapshot& removed, const std::string& install_dir);

}  // namespace invariants
