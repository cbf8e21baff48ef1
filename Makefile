# Front door for players and CI: `make play`, `make test`, `make bench`, `make fuzz`.
BUILD      ?= build
BUILD_SAN  ?= build-asan
BUILD_FUZZ ?= build-fuzz
# `make fuzz` runs every fuzz target this many seconds; `make test` runs each a few seconds on its corpus.
FUZZ_SECONDS       ?= 600
FUZZ_SMOKE_SECONDS ?= 2
JOBS       ?= $(shell nproc 2>/dev/null || echo 4)
GAME_ARGS  ?=

.PHONY: deps play build test test-fast test-asan test-fuzz fuzz fuzz-build bench format format-check clean

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/quillmere $(GAME_ARGS)

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(BUILD_SAN)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD_SAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF

test-asan: deps $(BUILD_SAN)/build.ninja
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE slow

$(BUILD_FUZZ)/build.ninja: CMakeLists.txt | deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQM_BUILD_FUZZ=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF -DQM_BUILD_FRONTEND=OFF

fuzz-build: deps $(BUILD_FUZZ)/build.ninja
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_all

# Every target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=60); the figures go to $(BUILD_FUZZ)/fuzz-report.txt.
fuzz: fuzz-build
	bash scripts/run-fuzz $(BUILD_FUZZ) $(FUZZ_SECONDS) $(JOBS)

test-fuzz: fuzz-build
	bash scripts/run-fuzz $(BUILD_FUZZ) $(FUZZ_SMOKE_SECONDS) $(JOBS)

test: test-fast test-asan test-fuzz

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The committed .clang-format over every C++ file of the tree.
SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)
format:
	clang-format -i $(SOURCES)

format-check:
	clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ)
