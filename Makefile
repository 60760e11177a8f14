# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# No "Entering directory" lines from the builds' own makes.
MAKEFLAGS += --no-print-directory
# Said on every configure, so that make test's -Werror never stays in a build folder's cache.
CMAKE_OPTIONS = -DQUILLON_WERROR=OFF

.PHONY: run test fuzz bench build build-sanitize setup

setup:
	@tools/setup-deps

build: setup
	cmake --preset default $(CMAKE_OPTIONS)
	cmake --build --preset default -j $(JOBS)

# clang with AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets.
build-sanitize: setup
	cmake --preset sanitize $(CMAKE_OPTIONS)
	cmake --build --preset sanitize -j $(JOBS)

# Started from its build folder, Quillon keeps orvane.ini and its daily logs there.
run: build
	cd build/src/quillon/app && ./quillon

# Every test, in the plain and in the sanitizer build, inside a private two-host network:
# nothing reaches the real network. Our own checks treat warnings as errors; a plain build does
# not, so that a newer compiler's new warning never stops someone building it.
test: CMAKE_OPTIONS = -DQUILLON_WERROR=ON
test: build build-sanitize
	@JOBS=$(JOBS) tools/run-tests default sanitize

# Each fuzz target for FUZZ_SECONDS; prints executions, coverage and findings per target.
fuzz: build-sanitize
	tools/isolated tools/fuzz build-sanitize $(FUZZ_SECONDS)

# How fast the log pane takes a flooding device's entries, on one core, then the flood benchmark
# (each prints its figures).
bench: build
	taskset -c 0 build/bench/bench_logger
	tools/isolated build/bench/bench_converters
	bench/flood build

# The real program and a bare receiver flooded by a device on the isolated network, one core
# each; bench/flood tells its settings (FLOOD_SECONDS and more).
.PHONY: flood
flood: build
	bench/flood build

# Both programs against hostile peers on the isolated network: every case on the plain build,
# then the crash hunts (oversized answers, random datagrams) on the sanitizer build. bench/hostile
# tells its cases and settings (HOSTILE_SHORT=1 and more).
.PHONY: hostile
hostile: build build-sanitize
	@bench/hostile build; status=$$?; \
	HOSTILE_CASES="oversized quillon-random orvane-random" bench/hostile build-sanitize \
	    && exit $$status

# A .deb of both programs in build/, for `apt install ./build/quillon_*.deb`.
.PHONY: package
package: build
	cmake --build --preset default --target package

# Both programs on your display with both simulated peers, in the isolated network; close both
# windows (or press Ctrl+C) to leave.
.PHONY: demo
demo: build
	tools/demo build
