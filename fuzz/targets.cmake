# The fuzz targets, each <name>_fuzz.cpp with its seed corpus in corpus/<name>/: one list for the
# libFuzzer build (fuzz/) and the replay programs of every build (tests/fuzz_replay/).
set(MORVANE_FUZZ_TARGETS egn_load bmp_intake egn_pack split_path thumbnail pixbuf_load shell_thumbnail)

# The thumbnail target holds its memory to the picture and the output: libFuzzer reports any one
# allocation of this many MiB or more (scripts/fuzz), and its replay in a build without sanitizers
# runs in an address space of MORVANE_FUZZ_ADDRESS_SPACE_MB_thumbnail MiB.
set(MORVANE_FUZZ_ALLOCATION_MB_thumbnail 2)
set(MORVANE_FUZZ_ADDRESS_SPACE_MB_thumbnail 12)
