# make test   installs what is missing, builds and runs every test
# make build  builds into build/ (binaries in build/bin, libraries in build/lib)
# make fuzz   fuzzes the projection file checks (FUZZ_SECONDS each, default 600)
# make clean  removes build/ and build-fuzz/

BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test fuzz clean

all: build

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

fuzz:
	./scripts/fuzz

clean:
	rm -rf $(BUILD_DIR) build-fuzz
