# Entry points for newcomers and CI; CMake does the real work.
BUILD ?= build
BUILD_TYPE ?= Debug
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps configure build run test package bench clean

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/lumora

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A Debian package of the installed layout: $(BUILD)/lumora_<version>_<arch>.deb
package: build
	cmake --build $(BUILD) --target package

bench: deps
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
	cmake --build build-release -j $(JOBS) --target lumora_bench
	build-release/bench/lumora_bench

clean:
	rm -rf $(BUILD) build-release
