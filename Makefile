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

.PHONY: setup configure build run test asan tsan stress clean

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

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
