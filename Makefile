# The two commands of the README: `make test` and `make run`.
JOBS     ?= $(shell nproc)
BUILD    ?= build
ASAN     ?= build-asan
CMAKE_FLAGS ?=

.PHONY: all deps configure build test test-asan bench run clean

all: build

deps:
	@tools/install-deps.sh tools/debian-packages.txt

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Every test, then the engine, state and interface tests again under AddressSanitizer +
# UBSan (the screenshot runs take pictures only, and system libraries leak under Xvfb).
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-asan

$(ASAN)/build.ninja: | deps
	cmake -S . -B $(ASAN) -G Ninja -DKELVO_SANITIZE=ON -DKELVO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)

test-asan: deps $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS) -L 'engine|app|ui' -E '_screenshots$$'

# Builds and starts the application.
run: build
	$(BUILD)/src/ui/kelvo

bench: build
	@tools/install-deps.sh tools/bench-packages.txt
	bench/run-all.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN)
