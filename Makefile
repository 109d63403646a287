# The two commands of the README: `make run` and `make test`. Both install
# what the build needs first.
BUILD_DIR ?= build/release
TEST_DIR  ?= build/test
JOBS      ?= $(shell nproc)
ARGS      ?=

.PHONY: deps build run run-editor test bench format clean

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/paint/kalmoth $(ARGS)

run-editor: build
	./$(BUILD_DIR)/editor/rondely $(ARGS)

test: deps
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD_DIR)/bench/surface_bench

format:
	@find surface media paint editor bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
