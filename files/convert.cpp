// The command-line converter. Every design is read into a fresh session of
// the editor on the headless backend, exactly as the interactive commands
// leave it, and every file is made by the code those commands use: Load and
// Save, the ASCII and dBASE imports, the ASCII export, the code generator
// and the screen image. Files go through the file layer with host names.
#include "files/convert.h"

#include <signal.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/display.h"
#include "core/editloop.h"
#include "core/planes.h"
#include "core/session.h"
#include "files/atomicwrite.h"
#include "files/codegen.h"
#include "files/filelayer.h"
#include "files/hbcodegen.h"
#include "files/hostname.h"
#include "files/importexport.h"
#include "files/mainmenu.h"
#include "files/prgimport.h"
#include "files/screenexport.h"
#include "files/screenfile.h"
#include "files/sif.h"
#include "files/textdecode.h"
#include "files/wholefile.h"
#include "platform/backend.h"
#include "platform/emergency.h"
#include "platform/headless.h"
#include "platform/textchars.h"
#include "ui/settings.h"

namespace pano {

namespace {

constexpr int EXIT_OK = 0, EXIT_REFUSED = 1, EXIT_USAGE = 2;
constexpr const char* PROGRAM = "pano-convert";
constexpr const char* VERSION = "1.07a";
constexpr size_t MRD_CUT = 4;  // ".MRD": the image name is what precedes it

struct FormatName {
  Format format;
  const char* word;       // the -t word
  const char* extension;  // the output's extension, upper case
  bool text;              // may go to standard output
};

constexpr FormatName FORMATS[] = {
    {Format::Pn, "pn", ".PN", false},     {Format::Prg, "prg", ".PRG", true},
    {Format::Fmt, "fmt", ".FMT", true},   {Format::Mrd, "mrd", ".MRD", false},
    {Format::Txt, "txt", ".TXT", true},   {Format::Html, "html", ".HTML", true},
    {Format::Ans, "ans", ".ANS", true},   {Format::Utf8, "utf8", ".TXT", true},
    {Format::HbPrg, "hbprg", ".PRG", true},
};

// The format an extension names for a -t format whose extension is another
// format's own (utf8 writes .TXT, hbprg writes .PRG).
Format sharedFormat(Format f) {
  return f == Format::Utf8 ? Format::Txt : f == Format::HbPrg ? Format::Prg : f;
}

const FormatName* entryOf(Format f) {
  for (const FormatName& n : FORMATS)
    if (n.format == f) return &n;
  return nullptr;
}

// The extension of the file part of a path, period included ("" when none).
std::string extensionOf(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.rfind('.');
  return dot == std::string::npos || dot <= start ? std::string() : path.substr(dot);
}

void complain(const std::string& name, const std::string& reason) {
  std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, name.c_str(), reason.c_str());
}

int usage(const std::string& reason) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", PROGRAM, reason.c_str(), PROGRAM);
  return EXIT_USAGE;
}

const char* const HELP =
    "Usage: pano-convert [--full] [--no-backup] IN OUT\n"
    "       pano-convert [--full] [--no-backup] -t FORMAT IN [OUT|-]\n"
    "       pano-convert [--full] [--no-backup] -t FORMAT IN...\n"
    "       pano-convert --check FILE.PN...\n"
    "\n"
    "Converts PANO screen files without opening the painter. The files are\n"
    "byte for byte those the main menu commands write for the same design.\n"
    "\n"
    "Formats follow from the extensions, in any letter case:\n"
    "  from .PN    to .PRG (program), .FMT (format file), .MRD (with its .SIF),\n"
    "              .TXT (ASCII export), .HTML/.HTM (web page), .ANS (terminal)\n"
    "  to .PN      from .TXT (ASCII import) and .PRG/.FMT (dBASE import)\n"
    "\n"
    "  -t FORMAT   output format: pn, prg, fmt, mrd, txt, html, ans, utf8\n"
    "              (UTF-8 text, LF line ends, trailing blanks trimmed), or hbprg\n"
    "              (the program in its Harbour/Clipper 5 form, .PRG). With one\n"
    "              input, OUT may be '-' for standard output (text formats) or a\n"
    "              name; otherwise each output goes beside its input with the\n"
    "              format's extension.\n"
    "  --dialect=harbour\n"
    "              a .PRG output (or -t prg) is written in the Harbour/Clipper 5\n"
    "              form, as -t hbprg (--dialect=dbase, the default: dBASE III)\n"
    "  --check     read each screen file as Load does; print 'ok' or the reason\n"
    "              it is refused\n"
    "  --full      read a .PRG or .FMT in full: texts in their colours, boxes,\n"
    "              GETs with their declarations, pictures and clauses; the lines\n"
    "              not placed are listed on standard error with their numbers\n"
    "  --no-backup replace an existing output without keeping it as .BAK\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "Exit status: 0 all done, 1 a file refused or not written, 2 usage error.\n";

// ---- reading -----------------------------------------------------------------

std::string openFailure() {
  int e = errno;
  return std::string("cannot open: ") + (e ? std::strerror(e) : "no such file");
}

bool readWhole(const std::string& path, std::vector<uint8_t>& data) {
  errno = 0;  // a refusal without a system error reads as a missing file
  return READFILE(path.c_str(), data);
}

std::string loadPanel(const std::string& path) {
  PanelImage image;
  std::string why;
  errno = 0;
  if (!READPANELFILE(path.c_str(), image, why)) return openFailure();
  if (!why.empty()) return "bad .PN file (" + why + ")";
  if (INSTALLPANEL(image, 1) < 0) return "bad .PN file (not enough memory)";
  return {};
}

std::string importText(const std::string& path, int (*read)(ByteSource&)) {
  std::vector<uint8_t> file;
  if (!readWhole(path, file)) return openFailure();
  int foreign = 0;
  IMPORTTEXT(file, read, &foreign);
  if (foreign) complain(path, FOREIGNCOUNTTEXT(foreign));  // a note: the import went on
  return {};
}

// ---- writing -----------------------------------------------------------------

// Every ending signal waits while an output is written and takes its name:
// a signal then finds no temporary file to leave behind, and the code and
// its image are never cut apart.
class SignalsHeld {
 public:
  SignalsHeld() { BLOCKEXITSIGNALS(&saved); }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved;
};

// The bytes of an output, in one piece, to a temporary file beside it.
std::string startOutput(AtomicFile& out, const std::string& path, const std::string& bytes) {
  if (!out.begin(path)) {
    int e = out.error();
    // Only something else than a regular file is refused with EINVAL.
    if (e == EINVAL) return "not a regular file";
    return std::string("cannot create: ") + std::strerror(e);
  }
  if (!out.write(bytes.data(), bytes.size())) return std::string("not fully written: ") + std::strerror(out.error());
  return {};
}

// The backup an output keeps, "" for none; false when a backup is asked for
// and its name belongs to something else than a regular file.
bool backupFor(const std::string& path, bool backup, std::string& bak) {
  bak = backup ? HOSTBACKUPNAME(path) : std::string();
  struct stat st;
  return bak.empty() || lstat(bak.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

std::string commitFailure(const AtomicFile& f) {
  std::string why = std::string("not fully written: ") + std::strerror(f.error());
  if (!f.kept().empty()) why += "; the replaced version is kept as " + f.kept();
  return why;
}

// An output file as OPENASKED makes one (without the question): the bytes
// go to a new file that takes the name only once it is fully written, and
// an existing file is kept as .BAK at that moment unless asked not to. Code
// for the memory-resident display goes with its screen image: both take
// their names together or neither does. Problems are reported by name.
bool writeOutputs(const std::string& path, const std::string& bytes, Format f, bool backup) {
  std::string bak;
  if (!backupFor(path, backup, bak)) {
    complain(path, "cannot make the backup copy (" + bak + "): not a regular file");
    return false;
  }
  SignalsHeld held;
  AtomicFile code, image;
  std::string why = startOutput(code, path, bytes);
  if (!why.empty()) {
    complain(path, why);
    return false;
  }
  if (f != Format::Mrd) {
    if (code.commit(bak)) return true;
    complain(path, commitFailure(code));
    return false;
  }
  // The image goes beside the code under the name the interactive command
  // gives it: the code's name with its last four characters replaced.
  std::string imagePath = path.substr(0, path.size() - MRD_CUT) + ".SIF";
  uint8_t screen[SIF_BYTES];
  BUILDSIF(screen);
  why = startOutput(image, imagePath, std::string(reinterpret_cast<char*>(screen), SIF_BYTES));
  if (!why.empty()) {
    complain(imagePath, why);
    return false;
  }
  if (code.commitWith(image, bak)) return true;
  complain(code.error() ? path : imagePath, commitFailure(code.error() ? code : image));
  return false;
}

std::string writeStdout(const std::string& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
    return std::string("cannot write: ") + std::strerror(errno);
  return {};
}

// ---- one conversion ------------------------------------------------------------

struct Options {
  bool backup = true;
  bool full = false;             // --full: programs imported in full
  Format format = Format::None;  // from -t
  bool harbour = false;          // --dialect=harbour
  // The format written: a program takes the dialect's form.
  Format dialect(Format f) const { return harbour && f == Format::Prg ? Format::HbPrg : f; }
};

// True when both names reach one existing file (any spelling, links too).
// The output is asked first: a new one needs no second look.
bool sameFile(const std::string& in, const std::string& out) {
  struct stat si, so;
  return stat(out.c_str(), &so) == 0 && stat(in.c_str(), &si) == 0 && si.st_dev == so.st_dev &&
         si.st_ino == so.st_ino;
}

int convertOne(const std::string& in, const std::string& out, Format f, const Options& opt) {
  // Code or text written over its own source would replace the only copy of
  // what it was made from; a screen file saved over itself is a rewrite.
  if (f != Format::Pn && out != "-" && sameFile(in, out)) {
    complain(out, "is the input file, not written");
    return EXIT_REFUSED;
  }
  CONVERTSESSION();
  std::string why = opt.full ? CONVERTLOADFULL(in) : CONVERTLOAD(in);
  std::string bytes;
  // A page written to standard output is titled with its input's name.
  if (why.empty()) why = CONVERTBYTES(f, out == "-" ? in : out, bytes);
  if (!why.empty()) {
    complain(in, why);
    return EXIT_REFUSED;
  }
  if (out != "-") return writeOutputs(out, bytes, f, opt.backup) ? EXIT_OK : EXIT_REFUSED;
  why = writeStdout(bytes);
  if (!why.empty()) {
    complain(out, why);
    return EXIT_REFUSED;
  }
  return EXIT_OK;
}

int checkFiles(const std::vector<std::string>& names) {
  int status = EXIT_OK;
  for (const std::string& name : names) {
    CONVERTSESSION();
    std::string why = loadPanel(name);
    std::printf("%s: %s\n", name.c_str(), why.empty() ? "ok" : why.c_str());
    if (!why.empty()) status = EXIT_REFUSED;
  }
  std::fflush(stdout);
  return status;
}

int runConversions(const std::vector<std::string>& names, const Options& opt) {
  if (names.empty()) return usage("no input file");
  if (opt.format == Format::None) {
    if (names.size() != 2) return usage("give IN and OUT, or -t FORMAT");
    Format f = FORMATOFNAME(names[1]);
    if (f == Format::None) return usage(names[1] + ": unknown output format (use -t)");
    return convertOne(names[0], names[1], opt.dialect(f), opt);
  }
  const Format format = opt.dialect(opt.format);
  const FormatName* entry = entryOf(format);
  // A second name that is "-" or carries the format's extension is the output.
  if (names.size() == 2 && (names[1] == "-" || FORMATOFNAME(names[1]) == sharedFormat(format))) {
    if (names[1] == "-" && !entry->text) return usage(std::string(entry->word) + " cannot go to standard output");
    return convertOne(names[0], names[1], format, opt);
  }
  int status = EXIT_OK;
  for (const std::string& in : names)
    status = std::max(status, convertOne(in, BESIDENAME(in, format), format, opt));
  return status;
}

}  // namespace

Format FORMATOFNAME(const std::string& name) {
  std::string ext = extensionOf(name);
  if (strcasecmp(ext.c_str(), ".HTM") == 0) return Format::Html;
  for (const FormatName& n : FORMATS)
    if (sharedFormat(n.format) == n.format && strcasecmp(ext.c_str(), n.extension) == 0) return n.format;
  return Format::None;
}

Format FORMATOFWORD(const std::string& word) {
  for (const FormatName& n : FORMATS)
    if (strcasecmp(word.c_str(), n.word) == 0) return n.format;
  return Format::None;
}

std::string BESIDENAME(const std::string& input, Format f) {
  std::string ext = extensionOf(input);
  std::string stem = input.substr(0, input.size() - ext.size());
  std::string want = entryOf(f)->extension;
  bool lower = !ext.empty();
  for (char c : ext) lower = lower && !(c >= 'A' && c <= 'Z');
  if (lower)
    for (char& c : want) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return stem + want;
}

void CONVERTSESSION() {
  setBackend(nullptr);
  RESETSESSION();
  headless().clear();
  HOSTNAMES(true);
  // Failures are reported by the converter itself: there is no one to read
  // the top line, nor a key to wait for.
  WRITEREPORTS(false);
  VIDEOINIT();
  SETCOLORS();
  TRIMSETTINGS();
  STARTEDITOR();
}

std::string CONVERTLOAD(const std::string& path) {
  std::string why;
  switch (FORMATOFNAME(path)) {
    case Format::Pn: why = loadPanel(path); break;
    case Format::Txt: why = importText(path, READASCII); break;
    case Format::Prg: case Format::Fmt: why = importText(path, READDBASE); break;
    default: return "not a design (expected .PN, .TXT, .PRG or .FMT)";
  }
  if (why.empty()) REPAINT(1, 0, 24, 80, COUNTPL());
  return why;
}

std::string CONVERTLOADFULL(const std::string& path) {
  Format f = FORMATOFNAME(path);
  if (f != Format::Prg && f != Format::Fmt) return CONVERTLOAD(path);
  std::vector<uint8_t> file;
  if (!readWhole(path, file)) return openFailure();
  ImportReport report;
  size_t slash = path.rfind('/');
  IMPORTPROGRAM(file, slash == std::string::npos ? "" : path.substr(0, slash + 1), report);
  for (const SkippedLine& l : report.skipped)
    std::fprintf(stderr, "%s: %s:%d: skipped: %s\n", PROGRAM, path.c_str(), l.line, l.reason.c_str());
  std::string row0 = report.row0Note();
  if (!row0.empty()) std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, path.c_str(), row0.c_str());
  if (report.foreign) complain(path, FOREIGNCOUNTTEXT(report.foreign));
  std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, path.c_str(), report.summary().c_str());
  REPAINT(1, 0, 24, 80, COUNTPL());
  return {};
}

std::string CONVERTBYTES(Format f, const std::string& outPath, std::string& bytes) {
  switch (f) {
    case Format::Pn: {
      Bytes data;
      std::string why = PANELBYTES(data);
      if (!why.empty()) return "cannot save this design: " + why;
      bytes.assign(data.begin(), data.end());
      return {};
    }
    case Format::Prg: bytes = GENTEXT(KIND_PRG); return {};
    case Format::HbPrg: bytes = GENHARBOUR(); return {};
    case Format::Fmt: bytes = GENTEXT(KIND_FMT); return {};
    case Format::Mrd: {
      // The header names the image as the interactive command does, from
      // the code's name; a path too long for that name gives its file part.
      size_t slash = outPath.rfind('/');
      std::string named = outPath.size() < NAME_BUFFER_SIZE || slash == std::string::npos
                              ? outPath : outPath.substr(slash + 1);
      if (named.size() <= MRD_CUT || named.size() >= NAME_BUFFER_SIZE)
        return "name not usable for .MRD code (too short or too long)";
      std::snprintf(outName, NAME_BUFFER_SIZE, "%s", named.c_str());
      bytes = GENTEXT(KIND_MRD);
      return {};
    }
    case Format::Txt: {
      std::vector<uint8_t> data = EXPORTBYTES();
      bytes.assign(data.begin(), data.end());
      return {};
    }
    case Format::Utf8: {
      std::vector<uint8_t> data = EXPORTBYTES();
      bytes = UTF8TEXT(data.data(), data.size());
      return {};
    }
    case Format::Html:
    case Format::Ans: {
      uint16_t cells[SCREEN_CELLS];
      SCREENCELLS(cells);
      size_t slash = outPath.rfind('/');
      bytes = f == Format::Html ? HTMLPAGE(cells, slash == std::string::npos ? outPath : outPath.substr(slash + 1))
                                : ANSTEXT(cells);
      return {};
    }
    default: return "unknown output format";
  }
}

int CONVERTMAIN(int argc, char** argv) {
  Options opt;
  bool check = false, optionsEnd = false;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (optionsEnd || a == "-" || a.empty() || a[0] != '-') {
      names.push_back(a);
    } else if (a == "--") {
      optionsEnd = true;
    } else if (a == "--help" || a == "-h") {
      std::fputs(HELP, stdout);
      return EXIT_OK;
    } else if (a == "--version") {
      std::printf("%s (PANO) %s\n", PROGRAM, VERSION);
      return EXIT_OK;
    } else if (a == "--no-backup") {
      opt.backup = false;
    } else if (a == "--dialect=harbour") {
      opt.harbour = true;
    } else if (a == "--dialect=dbase") {
      opt.harbour = false;
    } else if (a.rfind("--dialect=", 0) == 0) {
      return usage("unknown dialect '" + a.substr(10) + "' (harbour or dbase)");
    } else if (a == "--full") {
      opt.full = true;
    } else if (a == "--check") {
      check = true;
    } else if (a == "-t" || a.rfind("--to=", 0) == 0) {
      std::string word = a == "-t" ? (i + 1 < argc ? argv[++i] : "") : a.substr(5);
      opt.format = FORMATOFWORD(word);
      if (opt.format == Format::None) return usage("unknown format '" + word + "'");
    } else {
      return usage("unknown option '" + a + "'");
    }
  }
  if (check && names.empty()) return usage("--check needs at least one screen file");
  int status;
  // The outputs' directories are synced once, at the end of the run.
  ATOMICGATHERSYNCS(true);
  try {
    status = check ? checkFiles(names) : runConversions(names, opt);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, e.what());
    status = EXIT_REFUSED;
  }
  std::string dir;
  if (int e = ATOMICSYNCDIRECTORIES(&dir)) {
    complain(dir, std::string("cannot sync the directory: ") + std::strerror(e));
    status = std::max(status, EXIT_REFUSED);
  }
  ATOMICGATHERSYNCS(false);
  resetFileLayer();
  return status;
}

}  // namespace pano
