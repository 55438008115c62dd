/*
 * Expands the arguments of the command line into a flat list of inputs, in the order of the
 * arguments. Folders are searched to the bottom, and their files are sorted before they join the
 * list, so that the result does not depend on the order in which the system lists them. Problems
 * with a folder become entries of the list and do not end the search, which leaves the reporting
 * to the caller.
 */
#include "eingaben.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavo {
namespace cli {
namespace {

bool endetAufXml(const std::string& name) {
  // The size test shuts out a file called just ".xml"; the comparison is case-sensitive, so
  // "A.XML" does not count.
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0;
}

// Collects the *.xml files below `verzeichnis` into `dateien`; false with the
// reason in `fehler` for the first folder that cannot be listed.
bool sammle(const std::string& verzeichnis, std::vector<std::string>* dateien,
            std::vector<Eingabe>* fehler) {
  DIR* dir = ::opendir(verzeichnis.c_str());
  if (dir == nullptr) {
    fehler->push_back(
        {verzeichnis, verzeichnis, std::string("cannot list the folder: ") + std::strerror(errno)});
    return false;
  }
  std::vector<std::string> unter;
  errno = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string pfad = verzeichnis + (verzeichnis.back() == '/' ? "" : "/") + name;
    struct stat info;
    // Links to files count; links to folders are not followed, so that no
    // loop can form.
    if (::lstat(pfad.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      unter.push_back(pfad);
    } else if (endetAufXml(name) && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) {
      struct stat ziel;
      // A link whose target is missing or is a folder is left out.
      if (S_ISLNK(info.st_mode) && (::stat(pfad.c_str(), &ziel) != 0 || S_ISDIR(ziel.st_mode))) {
        continue;
      }
      dateien->push_back(pfad);
    }
  }
  ::closedir(dir);
  // Descends after closedir, so that one folder is open at a time however deep the tree is.
  for (const std::string& u : unter) sammle(u, dateien, fehler);
  return true;
}

}  // namespace

std::vector<Eingabe> sammleEingaben(const std::vector<std::string>& argumente,
                                    const std::string& stdinName) {
  std::vector<Eingabe> eingaben;
  for (const std::string& arg : argumente) {
    if (arg == "-") {
      eingaben.push_back({"/dev/stdin", stdinName.empty() ? "-" : stdinName, ""});
      continue;
    }
    struct stat info;
    if (::stat(arg.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      eingaben.push_back({arg, arg, ""});
      continue;
    }
    std::vector<std::string> dateien;
    std::vector<Eingabe> fehler;
    sammle(arg, &dateien, &fehler);
    std::sort(dateien.begin(), dateien.end());
    // A folder that could not be listed already has its entry, so the message about a missing
    // *.xml file is kept for folders that were listed.
    if (dateien.empty() && fehler.empty()) {
      fehler.push_back({arg, arg, "the folder holds no *.xml file"});
    }
    for (const std::string& d : dateien) eingaben.push_back({d, d, ""});
    // The errors follow the files of the same argument.
    eingaben.insert(eingaben.end(), fehler.begin(), fehler.end());
  }
  return eingaben;
}

}  // namespace cli
}  // namespace tavo
