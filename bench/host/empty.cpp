/*
** An empty shared library: what loading a library costs a process without any of the
** plug-ins' work.
*/
extern "C" __attribute__((visibility("default"))) int tavro_bench_empty() { return 0; }
