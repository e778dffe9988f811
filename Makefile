# Two set-up commands: `make run` and `make test`. Each installs what is missing first.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30
RUN_ARGS ?= --seconds=60 --resources=assets -root assets

.PHONY: deps run build-release test test-tsan tsan-run bench fuzz clean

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
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh

clean:
	rm -rf build
