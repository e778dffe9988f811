# `make run` and `make test` install what is missing first (scripts/install-deps.sh); plain `make`
# only lists the targets.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30
FUZZ_RUNS ?=
FUZZ_TARGETS ?=
RUN_ARGS ?= --seconds=300 --resources=assets -root assets

.DEFAULT_GOAL := help
.PHONY: help deps run build-release test test-tsan tsan-run bench fuzz clean

help:
	@echo "Targets:"
	@echo "  make run        install what is missing, build the release preset (build/release) and run"
	@echo "                  build/release/tdgame $(RUN_ARGS)"
	@echo "  make test       install what is missing, build the test preset (build/test: AddressSanitizer"
	@echo "                  and UBSan), run every test, then the ThreadSanitizer subset (build/tsan)"
	@echo "  make test-tsan  install what is missing, then only the ThreadSanitizer subset"
	@echo "  make bench      build the release preset and run the benchmarks (heavy; see bench/README.md)"
	@echo "  make fuzz       build the fuzz preset (build/fuzz, clang) and run every fuzz target for"
	@echo "                  FUZZ_SECONDS=$(FUZZ_SECONDS) seconds each (see fuzz/README.md)"
	@echo "  make deps       only install the missing Debian packages (needs root or sudo)"
	@echo "  make clean      remove build/"
	@echo "  make help       this list"
	@echo "Variables: JOBS=$(JOBS) (build and test parallelism), RUN_ARGS, FUZZ_SECONDS."

deps:
	@bash scripts/install-deps.sh

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build-release
	@bash scripts/run.sh $(RUN_ARGS)

test: deps
	@cmake --preset test >/dev/null
	@cmake --build --preset test -j $(JOBS)
	@ctest --preset test -j $(JOBS)
	@$(MAKE) --no-print-directory tsan-run

# The main-thread queue and other cross-thread code under ThreadSanitizer: the suites labelled "tsan".
# Only the test binaries that hold such suites are built (target tdg_tsan_tests).
test-tsan: deps
	@$(MAKE) --no-print-directory tsan-run

tsan-run:
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS) --target tdg_tsan_tests
	@ctest --preset tsan -j $(JOBS) -L tsan

bench: build-release
	@bash scripts/bench.sh

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target all_fuzz_targets
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_RUNS=$(FUZZ_RUNS) FUZZ_TARGETS="$(FUZZ_TARGETS)" bash scripts/fuzz.sh

clean:
	rm -rf build
