# Location queries per second against the stand-in PSP over loopback HTTPS.
quintrel_add_bench(bench_pix_location
  SOURCES bench_pix_location.cpp
  LIBS quintrel_pix quintrel_psp_standin)
