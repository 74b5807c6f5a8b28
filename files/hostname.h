// Host names: Linux paths given wherever a DOS name can stand (prompts, the
// command line, the file lists), beside the DOS names of the file layer.
// A name is a host name when DOS could not take it as it is:
//   - it is in double quotes ("My Customer Form.pn": blanks kept),
//   - it contains "/", or starts with "~/" or ".",
//   - or its last component is no valid DOS name (a name part longer than 8
//     characters, an extension longer than 3, a second period, a character
//     that DOS names do not take).
// A host name is used as written: case-sensitive, relative to the current
// directory unless absolute, "~/" meaning $HOME; a DOS drive and directory
// in front of a host file part ("\WORK\CustomerCard.pn") are resolved as
// DOS directories are. Everything else is a DOS name, exactly as before.
//
// The letter case of a name's own extensions (the default one added, .BAK)
// follows the last component: lower case when it holds no capital letter
// (cust gives cust.pn and cust.bak), capitals otherwise (CUST.PN, CUST.BAK).
#pragma once
#include <string>

namespace pano {

struct FileControl;

// ext (".BAK") in the letter case of a name's last component.
std::string INCASEOF(const std::string& component, const char* ext);

// Whether the file layer takes name as a host name.
bool ISHOSTNAME(const char* name);

// The host path a host name names: quotes removed, "~/" expanded. Empty for
// an empty name. dosDir receives a DOS drive and directory written in front
// of the file part ("\WORK\" of "\WORK\CustomerCard.pn"), to be resolved by
// the caller and put in front of the path; empty when there is none.
std::string HOSTNAMEPATH(const char* name, std::string& dosDir);

// Fills fcb for a host name (fcb->host set, fcb->hostDir the whole path).
// resolveDos turns a DOS directory text into its host directory (false when
// it names none); nullptr takes the whole name as a host path. 0, or -1 when the name is empty, too long or its DOS
// directory is refused.
using DosDirResolver = bool (*)(const char* dosDir, FileControl* fcb);
int PARSEHOSTNAME(const char* name, FileControl* fcb, DosDirResolver resolveDos);

// The backup name of a host name: the extension of its last component
// (after the last period) replaced by BAK in the name's letter case, or BAK
// added; quotes are kept. Empty when the name is its own backup name.
std::string HOSTBACKUPNAME(const std::string& name);

// The name with ext (".PN") added when it needs one: a host name whose last
// component has no period, in that component's letter case; a DOS name with
// no period anywhere, as given. Quotes are kept around the result.
std::string WITHEXTENSION(const std::string& name, const char* ext);

// What a name prompt's text names: a text in double quotes is that host
// name (blanks kept, the quotes with it); a DOS name ends at a blank and is
// upper-cased when typed (changed is false for the text the prompt offered,
// which stays as it was given); a host name is the whole text as typed.
// The text comes trimmed; the result is empty when nothing is named.
std::string PROMPTNAME(const std::string& text, bool changed);

// A host path as a name the file layer takes as a host name: quoted when it
// holds a blank (or would be read as a DOS name ending at one).
std::string HOSTNAMEOF(const std::string& path);

}  // namespace pano
