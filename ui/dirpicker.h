// The file lists of Load, Overlay and the working .DBF over the host
// directory: every regular file whose extension matches in any letter case,
// as it is named, then the subdirectories as "NAME/" entries, ".." first;
// choosing a directory lists that one. Sorted without regard to case.
#pragma once
#include <string>
#include <vector>

namespace pano {

// One listed directory: its entries in list order (".." first, then the
// files, then the subdirectories with their "/"), and how many are files.
struct DirListing {
  std::vector<std::string> entries;
  int files = 0;
  int dirs = 0;  // subdirectories, ".." not counted
};
// dir is a host directory ("" for the current one); ext is ".PN" or ".DBF".
DirListing LISTDIR(const std::string& dir, const char* ext);

// The list of the directory prefix (a setup directory: empty, "B:", "\WORK\")
// and of the directories the user walks into, under the title titleHead
// followed by the directory listed. The chosen file goes into chosen (size
// bytes) as a name the file layer takes: prefix + name while in the
// prefix's own directory, else a host path. 1 when a file was chosen, 0
// when the prefix's directory has neither a matching file nor a
// subdirectory (nothing shown), -1 for Esc (or a name too long for chosen,
// after its message), 0xBB for F1.
int PICKDIRFILE(const char* prefix, const char* ext, const char* titleHead, char* chosen, int size);

}  // namespace pano
