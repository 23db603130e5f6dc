# The fuzz targets, each <name>_fuzz.cpp with its seed corpus in corpus/<name>/: one list for the
# libFuzzer build (fuzz/) and the replay programs of every build (tests/fuzz_replay/).
set(MORVANE_FUZZ_TARGETS egn_load bmp_intake egn_pack split_path)
