# Two entry points: `make test` and `make run`. Both install what is missing first.
BUILD ?= build
JOBS  ?= $(shell nproc)
# Most tests wait on a display and the programs they drive, not on a core:
# twice as many run at once as the build has jobs.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
BUILD_TYPE ?= RelWithDebInfo

.PHONY: all deps configure build test run bench clean sanitize

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Each test has its own time bound (cmake/K63Testing.cmake); --timeout
# bounds any that was added without one.
test: build
	@cd $(BUILD) && ctest --output-on-failure --timeout 600 -j $(TEST_JOBS)

run: build
	@bash scripts/run.sh $(BUILD)

# The benchmarks alone (the default build makes them too); run them from $(BUILD)/bench/.
bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target bench

# The whole suite under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, in a build tree of its own.
SANITIZE_BUILD ?= build-sanitize
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DK63_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && \
	  ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:suppressions=$(CURDIR)/tests/support/asan.supp \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure --timeout 2400 -j $(JOBS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
