# Entry point over CMake. `make run` builds and starts the desktop program;
# `make test` builds everything and runs every test (desktop tests under Xvfb).
BUILD   ?= build
ASAN    ?= build-asan
JOBS    ?= $(shell nproc)
CMAKE   := cmake -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps build run test test-fast test-asan bench clean

deps:
	@scripts/install-deps.sh

build: deps
	@$(CMAKE) -S . -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/trawlex

# Every test: the normal build, then the same suite under ASan and UBSan.
test: test-fast test-asan

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@$(CMAKE) -S . -B $(ASAN) -DTRAWLEX_SANITIZE=ON -DTRAWLEX_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS) -LE nosan

bench:
	@scripts/install-deps.sh --with-bench
	@$(CMAKE) -DCMAKE_BUILD_TYPE=Release -S . -B build-bench >/dev/null
	@cmake --build build-bench -j $(JOBS)
	bench/run_all.sh build-bench

clean:
	rm -rf $(BUILD) $(ASAN) build-bench
