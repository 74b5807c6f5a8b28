// GETKEY replaying a movie file through the buffered reader, alone and while
// recording a copy: the cost per key that every dialog pays during playback.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "core/display.h"
#include "core/movies.h"
#include "core/session.h"
#include "platform/headless.h"
#include "support/scratchdir.h"

namespace {

constexpr int MOVIE_KEYS = 100000;

// A temp directory made current for the run, holding one movie of plain keys
// with a few comments and line feeds, as a hand-made file has them.
struct MovieDir {
  pano::test::ScratchDir scratch{"pano-bench-movies-"};
  MovieDir() {
    std::ofstream out("play.mov", std::ios::binary);
    for (int i = 0; i < MOVIE_KEYS; ++i) {
      out.put(static_cast<char>('A' + i % 26));
      if (i % 1000 == 999) out << "\n~ a comment ~";
    }
  }
};

void word(const char* w) {
  std::string text(w);
  pano::MOVIEARG(text.data());
}

void playMovie(benchmark::State& state, bool record) {
  MovieDir movies;
  for (auto _ : state) {
    state.PauseTiming();
    pano::setBackend(nullptr);
    pano::RESETSESSION();
    pano::headless().clear();
    pano::headless().push('q');  // read once the movie has ended
    word("FROM");
    word("play.mov");
    if (record) {
      word("TO");
      word("copy.mov");
    }
    state.ResumeTiming();
    int keys = 0;
    while (pano::GETKEY() != 'q') ++keys;
    if (record) pano::MOVIEEXIT();
    if (keys != MOVIE_KEYS) state.SkipWithError("the movie did not play whole");
  }
  state.SetItemsProcessed(state.iterations() * MOVIE_KEYS);
  pano::RESETSESSION();
}

void BM_PlayMovie(benchmark::State& state) { playMovie(state, false); }
void BM_PlayAndRecordMovie(benchmark::State& state) { playMovie(state, true); }

BENCHMARK(BM_PlayMovie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayAndRecordMovie)->Unit(benchmark::kMillisecond);

}  // namespace
