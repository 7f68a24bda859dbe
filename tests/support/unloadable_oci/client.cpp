// Stands in for the Oracle client library.
extern "C" __attribute__((visibility("default"))) int phtest_oracle_client_version() { return 21; }
