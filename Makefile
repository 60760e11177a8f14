# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build setup

setup:
	@tools/setup-deps

build: setup
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# Started from its build folder, Quillon keeps orvane.ini and its daily logs there.
run: build
	cd $(BUILD)/src/quillon && ./quillon

# Every test runs inside a private two-host network: nothing reaches the real network.
test: build
	tools/isolated ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
