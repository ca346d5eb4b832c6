# make: builds with what is installed, installing at most the run set.
# make run: set up, build, play the sample tune.  make test: set up, build,
# every test, then every test again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the MIDI tests built with
# ThreadSanitizer, then the arm64 build's tests under emulation; each pass
# runs whatever the one before gave, and one line at the end counts them
# all.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The build reports each finished target with its share of the whole, not
# every file, and make names no folders.
QUIET_BUILD = -DCMAKE_RULE_MESSAGES=OFF
MAKEFLAGS += --no-print-directory

.PHONY: all deps deps-run deps-package deps-test deps-bench deps-fuzz deps-arm64 configure run-configure build run test plain-test clean

# A new build folder gets the tests too when their packages are all there;
# one configured before keeps what it has.
all: deps-run
	@if [ -f $(BUILD)/CMakeCache.txt ]; then set --; \
	  elif ./scripts/install-deps --check test; then set -- -DTONEBELL_TESTS=ON -DTONEBELL_BENCH=ON; \
	  else set -- -DTONEBELL_TESTS=OFF -DTONEBELL_BENCH=OFF; fi; \
	  cmake -S . -B $(BUILD) $(QUIET_BUILD) "$$@" $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Each target installs the Debian packages of its set, only those missing
# (scripts/install-deps): run (the build and the demo), package, test,
# bench, arm64 (the cross build).
deps: deps-test
deps-run deps-package deps-test deps-bench deps-fuzz deps-arm64:
	@./scripts/install-deps $(@:deps-%=%)

# The tests and benchmarks are turned on again in a folder make run made.
configure: deps-test
	@cmake -S . -B $(BUILD) $(QUIET_BUILD) -DTONEBELL_TESTS=ON -DTONEBELL_BENCH=ON $(CMAKE_FLAGS) >/dev/null

# A new build folder gets the program alone, so that make run needs none of
# the tests' packages; a folder configured before keeps what it has.
run-configure: deps-run
	@if [ -f $(BUILD)/CMakeCache.txt ]; then set --; else set -- -DTONEBELL_TESTS=OFF -DTONEBELL_BENCH=OFF; fi; \
	  cmake -S . -B $(BUILD) $(QUIET_BUILD) "$$@" $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the program: the tests and benchmarks wait for make test and make bench.
run: run-configure
	@cmake --build $(BUILD) -j $(JOBS) --target tonebell
	@./scripts/run-demo $(BUILD)

test: deps-test
	@./tests/run-passes $(MAKE) plain-test sanitized-test tsan-test arm64-test

# The virtual machines of the ALSA tests say how long each took to start.
plain-test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) || status=$$?; \
	  grep -h '^vm: ' $(BUILD)/Testing/Temporary/LastTest.log || true; \
	  exit $${status:-0}

# The sanitized pass has a build folder of its own; any report ends the test
# that made it with a failure; the tests in the virtual machine (vm) are
# left out. The leaks the libraries keep on purpose are
# listed in tests/fuzz/leak_suppressions.txt.
SANITIZED_BUILD ?= build-asan
SANITIZER_FLAGS = -O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/fuzz/leak_suppressions.txt:print_suppressions=0

.PHONY: sanitized-test
sanitized-test: deps-test
	@cmake -S . -B $(SANITIZED_BUILD) $(QUIET_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS=$(SANITIZER_FLAGS)" >/dev/null
	@cmake --build $(SANITIZED_BUILD) -j $(JOBS)
	@cd $(SANITIZED_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) -LE "long|vm"

# The ThreadSanitizer pass: a build folder of its own (no benchmarks), and
# the tests labelled tsan, those of the MIDI mapper's threads. The races
# inside uninstrumented system libraries are listed in
# tests/tsan/suppressions.txt; any other report fails the pass (tests/tsan/run).
TSAN_BUILD ?= build-tsan
TSAN_FLAGS = -O1 -g -fsanitize=thread

.PHONY: tsan-test
tsan-test: deps-test
	@cmake -S . -B $(TSAN_BUILD) $(QUIET_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DTONEBELL_BENCH=OFF "-DCMAKE_CXX_FLAGS=$(TSAN_FLAGS)" >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS)
	@./tests/tsan/run $(TSAN_BUILD) $(JOBS)

# The arm64 pass: the test and arm64 sets, a cross build of its own, and
# under qemu-user the unit-level tests and the MIDI tests against an arm64
# jackd, in namespaces of their own that leave the machine as they found it
# (tests/arm64/run).
ARM64_BUILD ?= build-arm64

.PHONY: arm64-test
arm64-test:
	@./tests/arm64/run $(ARM64_BUILD) $(JOBS) $(CMAKE_FLAGS)

clean:
	rm -rf $(BUILD) $(SANITIZED_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(PACKAGE_BUILD) $(ARM64_BUILD) build-package-arm64

# make package: the Debian package, built with Debian's flags in a folder of
# its own and written there. make package ARCH=arm64: the same cross-built
# for arm64, in build-package-arm64/.
NATIVE_ARCH := $(shell dpkg --print-architecture 2>/dev/null)
ARCH ?= $(NATIVE_ARCH)
PACKAGE_CROSS = $(filter-out $(NATIVE_ARCH),$(ARCH))
PACKAGE_BUILD ?= build-package$(PACKAGE_CROSS:%=-%)

.PHONY: package
package: deps-package $(PACKAGE_CROSS:%=deps-%)
	@./scripts/build-package $(PACKAGE_BUILD) $(JOBS) $(ARCH)

# make fuzz: each libFuzzer program (clang) runs for FUZZ_SECONDS from its
# corpus in tests/fuzz/corpus; what it finds that reaches new code is merged
# back there. A finding stops it, with the input saved in the build folder.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 120
FUZZ_TARGETS = card_line_reader alert_parsing
FUZZ_FLAGS = -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all

.PHONY: fuzz
fuzz: deps-fuzz
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DTONEBELL_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug \
	  "-DCMAKE_CXX_FLAGS=$(FUZZ_FLAGS)" >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS:%=%_fuzzer)
	@set -e; for name in $(FUZZ_TARGETS); do \
	  fuzzer=$(FUZZ_BUILD)/tests/fuzz/$${name}_fuzzer; found=$(FUZZ_BUILD)/found/$$name; \
	  log=$(FUZZ_BUILD)/$$name.log; dict=tests/fuzz/$$name.dict; \
	  rm -rf $$found && mkdir -p $$found; \
	  echo "fuzz: $$name for $(FUZZ_SECONDS) s"; \
	  $$fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/$$name- $$([ -f $$dict ] && echo -dict=$$dict) \
	    $$found tests/fuzz/corpus/$$name >$$log 2>&1 || { tail -n 60 $$log; exit 1; }; \
	  grep -E 'stat::(number_of_executed_units|new_units_added)' $$log; \
	  $$fuzzer -merge=1 tests/fuzz/corpus/$$name $$found >>$$log 2>&1; \
	done

# make bench: the same set-up, a release build of its own, then the real
# program's timing, CPU and memory against their goals, in one table.
BENCH_BUILD ?= build-bench

.PHONY: bench
bench: deps-bench
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTONEBELL_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@./bench/run $(BENCH_BUILD)
