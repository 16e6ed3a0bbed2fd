# BR Code generation: payloads per second on one core.
quintrel_add_bench(bench_brcode
  SOURCES bench_brcode.cpp
  LIBS quintrel_pix)
