# Entry points for newcomers and CI; CMake does the real work.
BUILD ?= build
BUILD_TYPE ?= Debug
PACKAGE_BUILD ?= build-package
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

# A Debian package of the installed layout, $(PACKAGE_BUILD)/lumora_<version>_<arch>.deb,
# built for release in a folder of its own with the flags of Debian's own
# packages and all their hardening (stack protector, fortified functions,
# read-only relocations bound at start, position-independent code). The
# everyday Debug build goes without them: fortifying needs optimisation and
# warns without it. Only what the package holds is built, not the tests.
package: deps
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all && \
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
	    -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target package_contents
	cmake --build $(PACKAGE_BUILD) --target package

bench: deps
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
	cmake --build build-release -j $(JOBS) --target lumora_bench
	build-release/bench/lumora_bench

clean:
	rm -rf $(BUILD) build-release $(PACKAGE_BUILD)
