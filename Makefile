# The two commands of the README: `make run` and `make test`. Both install
# what the build needs first.
BUILD_DIR ?= build/release
TEST_DIR  ?= build/test
JOBS      ?= $(shell nproc)
ARGS      ?=
FUZZ_DIR  ?= build/fuzz
SOAK_DIR  ?= build/soak
FUZZ_SECONDS ?= 30
FUZZERS   = key_script pattern_file rondely_cnf text_file macro file_reading picture_file recovery_file

.PHONY: deps build run run-editor install deb web test bench fuzz soak format clean

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Builds only what one program needs, showing the build's output only when it
# fails, and runs the program in run/ (which git ignores), so its pictures,
# settings and printer output stay out of the source tree.
RUN_DIR ?= run
define run_program
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@log=$$(mktemp); if ! cmake --build $(BUILD_DIR) -j $(JOBS) --target $(1) kalmoth_rondely_sdl >$$log 2>&1; then \
	  grep -E 'error|Error' $$log | head -n 40; rm -f $$log; exit 1; fi; rm -f $$log
	@mkdir -p $(RUN_DIR)
	@cd $(RUN_DIR) && exec $(abspath $(BUILD_DIR))/$(2) $(ARGS)
endef

run: deps
	$(call run_program,kalmoth,paint/kalmoth)

run-editor: deps
	$(call run_program,rondely,editor/rondely)

# The Debian package (CPack's DEB generator) of a release build without the
# tests, as a user would build it: build/deb/kalmoth-rondely_VERSION_ARCH.deb.
DEB_DIR ?= build/deb
deb: deps
	@cmake -S . -B $(DEB_DIR) -DCMAKE_BUILD_TYPE=Release -DKALMOTH_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	@cmake --build $(DEB_DIR) -j $(JOBS)
	@rm -f $(DEB_DIR)/*.deb && cd $(DEB_DIR) && cpack -G DEB >/dev/null && ls $(abspath $(DEB_DIR))/*.deb

# Both programs for a web page, built with Emscripten, in build/web: serve that
# folder with any static server (python3 -m http.server -d build/web).
WEB_OUT ?= build/web
web: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target web_programs
	@rm -rf $(WEB_OUT) && cp -r $(BUILD_DIR)/web $(WEB_OUT) && echo "$(WEB_OUT): python3 -m http.server -d $(WEB_OUT)"

# Both programs, their window module and the command-line tools, under PREFIX.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A new test build uses Ninja, which starts each test program's compiles
# beside the programs it runs; a folder made before keeps its build tool.
# Most tests spend their time waiting on the programs, windows and servers
# they start (ctest -j15 keeps about five cores busy), so ctest runs half as
# many again as JOBS.
TEST_JOBS ?= $(shell expr $(JOBS) \* 3 / 2)
# The test build keeps line tables only: the sanitizers' reports and a
# debugger's backtrace name every file and line, and the compiles take an
# eighth less time than with full debugging information (variables and
# types; TEST_DEBUG_INFO=-g gives those).
TEST_DEBUG_INFO ?= -g1
TEST_GENERATOR = $(if $(wildcard $(TEST_DIR)/CMakeCache.txt),,$(if $(shell command -v ninja),-G Ninja))
test: deps
	@cmake -S . -B $(TEST_DIR) $(TEST_GENERATOR) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=$(TEST_DEBUG_INFO)" -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF -DKALMOTH_WERROR=ON -DWEB_BUILD_JOBS=$(JOBS) >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(TEST_JOBS)

# The benchmark program of this build's release configuration, with what its
# references need (the install script's bench group: OpenCV, vim and xterm); it ends
# with each figure's ratio to its reference.
bench:
	@./scripts/install-deps.sh bench
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCHMARKS=ON -DKALMOTH_WERROR=ON >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target surface_bench
	./$(BUILD_DIR)/bench/surface_bench

# Every fuzzer for FUZZ_SECONDS, one after another, each in its own folder of
# build/fuzz: corpus/NAME gathers what it learns beside the seeds in
# reliability/fuzz/corpus/NAME, findings/NAME keeps the inputs that failed,
# logs/NAME.log the fuzzer's report. Paths are absolute because the targets
# change their current directory; their private folders go to /dev/shm when
# it is there, where the savers' fsync costs nothing.
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON \
	  -DBUILD_FUZZERS=ON -DBUILD_BENCHMARKS=OFF -DKALMOTH_WERROR=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZERS))
	@dir=$(abspath $(FUZZ_DIR)); failed=""; tmp=$${TMPDIR:-/tmp}; [ -w /dev/shm ] && tmp=/dev/shm; \
	for f in $(FUZZERS); do \
	  mkdir -p $$dir/corpus/$$f $$dir/findings/$$f $$dir/logs; \
	  echo "fuzz_$$f: $(FUZZ_SECONDS) s"; \
	  if ! TMPDIR=$$tmp $$dir/reliability/fuzz/fuzz_$$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	      -artifact_prefix=$$dir/findings/$$f/ $$dir/corpus/$$f $(CURDIR)/reliability/fuzz/corpus/$$f \
	      >$$dir/logs/$$f.log 2>&1; then \
	    tail -n 40 $$dir/logs/$$f.log; failed="$$failed $$f"; \
	  fi; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzzers that failed:$$failed (inputs in $$dir/findings)"; exit 1; fi; \
	echo "no fuzzer failed"

# A million storm keys through each program (STORM_KEYS, STORM_SEED change
# that), in an optimised build with the sanitizers.
soak: deps
	@cmake -S . -B $(SOAK_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF -DKALMOTH_WERROR=ON >/dev/null
	@cmake --build $(SOAK_DIR) -j $(JOBS) --target storm_tests
	cd $(SOAK_DIR) && STORM_KEYS=$${STORM_KEYS:-1000000} STORM_SEED=$${STORM_SEED:-1} \
	  ctest -R '^KeyStorm\.' -j 2 --output-on-failure -V

format:
	@find surface media paint editor bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
