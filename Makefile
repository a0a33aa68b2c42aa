# The two commands of the README: `make run` and `make test`; the sanitizer and stress runs.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
# ON makes warnings in the system's own code errors (CI); read when a build folder is configured.
WERROR ?= OFF
RUN_ARGS ?=
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
REPEAT ?= 10
# Sanitizer builds leave the benchmarks out.
SAN_FLAGS = -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
CTEST = ctest --output-on-failure

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = JsonRecords BackendRequests PlatformCalls PlatformAnswers

.PHONY: setup configure build run test asan tsan stress fuzz format format-check clean

setup:
	@./scripts/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) -DTREVOLO_WERROR=$(WERROR)

configure: $(BUILD)/build.ninja

build: setup configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/trevolo $(RUN_ARGS)

test: build
	$(CTEST) --test-dir $(BUILD) -j $(JOBS) --timeout 300

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer.
$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTREVOLO_ASAN=ON $(SAN_FLAGS) -DTREVOLO_WERROR=$(WERROR)

asan: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(CTEST) --test-dir $(ASAN_BUILD) -j $(JOBS) --timeout 600

# Every test under ThreadSanitizer (label tsan).
$(TSAN_BUILD)/build.ninja:
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREVOLO_TSAN=ON $(SAN_FLAGS) -DTREVOLO_WERROR=$(WERROR)

tsan: setup $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	$(CTEST) --test-dir $(TSAN_BUILD) -j $(JOBS) --timeout 600 -L tsan

# The suite REPEAT times over, with more tests at once than cores, until one fails.
stress: build
	$(CTEST) --test-dir $(BUILD) --timeout 300 -j $$(( $(JOBS) * 2 )) --repeat until-fail:$(REPEAT)

# Each wire reader's fuzz target (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# for FUZZ_SECONDS from its seeds in tests/fuzz/corpus/; what it finds new stays in the build folder.
fuzz:
	@./scripts/setup fuzz
	@[ -f $(FUZZ_BUILD)/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREVOLO_FUZZ=ON $(SAN_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz
	@for t in $(FUZZ_TARGETS); do \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/findings/$$t; \
	  if ! LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp \
	    $(FUZZ_BUILD)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$t/ -print_final_stats=1 \
	    $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t > $(FUZZ_BUILD)/findings/$$t/log 2>&1; then \
	    tail -n 60 $(FUZZ_BUILD)/findings/$$t/log; echo "fuzz: $$t failed"; exit 1; \
	  fi; \
	  grep -E "^stat::(number_of_executed_units|peak_rss_mb)" $(FUZZ_BUILD)/findings/$$t/log; \
	done

# The one source format (.clang-format): `format` applies it, `format-check` fails on a file that
# differs from it and names the file (CI).
FORMAT_FILES = git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp'
format:
	@./scripts/setup format
	@$(FORMAT_FILES) | xargs -0 -P $(JOBS) -n 25 clang-format -i

format-check:
	@./scripts/setup format
	@$(FORMAT_FILES) | xargs -0 -P $(JOBS) -n 25 clang-format --dry-run --Werror
	@echo "format-check: every source file keeps .clang-format"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
