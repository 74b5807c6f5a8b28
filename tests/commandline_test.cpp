// The options of the pano command line: what each answers, and the
// arguments left for the start-up.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/commandline.h"

namespace pano {
namespace {

// What one call of STARTOPTIONS left behind: its return value, the arguments that remain, and the
// text written to each of the two streams.
struct Outcome {
  int status;
  std::vector<std::string> left;  // argv[1..] after the options were taken
  std::string out, err;
};

// Reads a stream from its start, since the code under test has just left it at its end, and closes
// it. A stream can therefore be passed here only once; closing a tmpfile also deletes it.
std::string contents(std::FILE* f) {
  std::string s;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
  std::fclose(f);
  return s;
}

// The argv pointers lead into the strings of args, so args must not change once they are
// collected. STARTOPTIONS takes options out of argv in place and lowers argc, which is why the
// loop afterwards uses the new argc and the null terminator is expected at argv[argc].
Outcome run(std::vector<std::string> args) {
  args.insert(args.begin(), "pano");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Outcome o{STARTOPTIONS(argc, argv.data(), out, err), {}, "", ""};
  for (int i = 1; i < argc; ++i) o.left.push_back(argv[i]);
  EXPECT_EQ(argv[argc], nullptr);
  o.out = contents(out);
  o.err = contents(err);
  return o;
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
  Outcome help = run({"FORM.PN", "--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
  // help text is free to change.
  EXPECT_EQ(help.out.rfind("Usage: pano [FILE.PN] [FROM movie] [TO movie]\n", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  Outcome version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "pano (PANO) 1.07a\n");
}

TEST(CommandLine, UnknownDoubleDashWordsAreUsageErrors) {
  for (const char* word : {"--x", "--HELP", "--help=1", "---"}) {
    Outcome o = run({"TO", "A.MOV", word});
    EXPECT_EQ(o.status, STATUS_USAGE) << word;
    EXPECT_EQ(o.out, "") << word;
    EXPECT_EQ(o.err, std::string("pano: unknown option '") + word + "'\nTry 'pano --help'.\n");
  }
}

TEST(CommandLine, EverythingElseIsLeftForTheStart) {
  struct Case {
    std::vector<std::string> args, left;
  } cases[] = {
      {{}, {}},
      {{"FORM.PN", "FROM", "A.MOV", "-x", "-"}, {"FORM.PN", "FROM", "A.MOV", "-x", "-"}},
      {{"--", "--help", "X.PN"}, {"--help", "X.PN"}},
      {{"A", "--", "--", "B"}, {"A", "--", "B"}},
  };
  // Only the first "--" is taken: "A -- -- B" leaves "A -- B", and a "--help" behind it stays an
  // ordinary argument.
  for (const Case& c : cases) {
    Outcome o = run(c.args);
    EXPECT_EQ(o.status, GO_ON);
    EXPECT_EQ(o.left, c.left);
    EXPECT_EQ(o.out + o.err, "");
  }
}

}  // namespace
}  // namespace pano
