# make test   installs what is missing, builds and runs every test
# make build  builds into build/ (binaries in build/bin, libraries in build/lib)
# make register-engine  records this build's engine in the settings store
# make run    builds, registers the build and starts the host toolbox zandrel
#             on a writable sample workspace (build/demo/workspace)
# make package  builds the Debian package build/quarnet_VERSION_ARCH.deb
# make fuzz   fuzzes the projection file checks and the engine's readers of
#             projection text and grid headers (FUZZ_SECONDS each, default 600)
# make clean  removes build/ and build-fuzz/

BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test package fuzz register-engine run clean

all: build

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

package: build
	cmake --build $(BUILD_DIR) --target package

fuzz:
	./scripts/fuzz

# Records the engine of this build tree as the installed engine.
register-engine: build
	./scripts/register-engine $(BUILD_DIR)/bin/zreg $(abspath $(BUILD_DIR))/lib

run:
	BUILD_DIR=$(BUILD_DIR) ./scripts/run-zandrel

clean:
	rm -rf $(BUILD_DIR) build-fuzz
