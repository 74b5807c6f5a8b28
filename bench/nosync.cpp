// fsync made a no-op, preloaded into a benchmark run for its figures without
// the disc: LD_PRELOAD=build/bench/libpano_nosync.so build/bench/pano_bench
extern "C" int fsync(int) { return 0; }
extern "C" int fdatasync(int) { return 0; }
