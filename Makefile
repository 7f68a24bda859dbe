# The two commands of the README: `make demo` and `make test`.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
DEMO_DIR ?= $(BUILD)/demo

.PHONY: all deps configure build test tidy check-sanitize fuzz demo-build demo run bench windows clean

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DPH_WERROR=ON; fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The checks of .clang-tidy over the plug-in's and the demo host's code; a
# finding fails the target. It reads the build's compile commands.
tidy: build
	run-clang-tidy-14 -p $(BUILD) -j $(JOBS) -quiet '$(CURDIR)/(src|host)/.*\.cpp$$'

# The suite built with AddressSanitizer (leak checking included) and UBSan in a
# build of its own. PCRE2's JIT reads a few bytes past its buffers on purpose.
# The list of suppressions used stays off standard error, which the export
# tests read.
SANITIZE_BUILD ?= $(BUILD)-sanitize
check-sanitize: deps
	@if [ ! -f $(SANITIZE_BUILD)/build.ninja ]; then \
	  cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPH_SANITIZE=ON -DPH_WERROR=ON; fi
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen QT_ENABLE_REGEXP_JIT=0 \
	  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# The fuzz harnesses, built with clang in a build of their own, each run for
# FUZZ_SECONDS on a copy of its seed corpus; a finding fails the target.
FUZZ_BUILD ?= $(BUILD)-fuzz
FUZZ_SECONDS ?= 60
FUZZ_HARNESSES := settings_text num_edit_text display_format named_parameters search_statement anomaly_codes
fuzz:
	./scripts/install-deps.sh fuzz
	@if [ ! -f $(FUZZ_BUILD)/build.ninja ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DPH_FUZZ=ON -DBUILD_TESTING=OFF; fi
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_HARNESSES))
	./scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_HARNESSES)

# The demo builds only what it runs: the plug-in, the demo host, the
# demo-database tool and the export tool; `make test` builds the rest.
DEMO_TARGETS := phregistry phregistry-host phregistry-demodb phregistry-export
demo-build: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_TARGETS)

demo: demo-build
	./scripts/demo.sh $(BUILD) $(DEMO_DIR)

run: demo-build
	./scripts/demo.sh $(BUILD) $(DEMO_DIR) run

bench: build
	./scripts/bench.sh $(BUILD)

# The Windows build, cross-compiled with MinGW-w64 and proven under Wine (see
# the README). Not part of `make test`: its first run builds Qt for Windows.
WINDOWS_ARCH ?= x86_64
windows: build
	PH_WINDOWS_ARCH=$(WINDOWS_ARCH) ./scripts/windows/build.sh $(BUILD) $(BUILD)-windows-$(WINDOWS_ARCH)

clean:
	rm -rf $(BUILD)
