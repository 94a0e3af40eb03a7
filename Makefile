# Two entry points: `make run` builds and starts the editor, `make test` builds and runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
# The project's builds treat every warning as an error (CI builds through `make test`).
WERROR     ?= ON
PREFIX     ?= /usr/local
DESTDIR    ?=

.PHONY: deps build run test test-asan fuzz fuzz-build bench install uninstall clean format-check

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIL_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/ziledit

test: build format-check
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=10
	$(MAKE) --no-print-directory test-asan

# Every C++ source must be as .clang-format lays it out (scripts/check-format.sh --fix mends).
format-check: deps
	scripts/check-format.sh

# The core tests once more, under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DZIL_SANITIZE=ON -DZIL_CORE_ONLY=ON -DZIL_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target zil-core-tests
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The file readers' libFuzzer targets, built with clang in a folder of their own, each run
# for FUZZ_SECONDS (`make test` runs them for 10 s). A failing input is left in
# $(FUZZ_BUILD)/fuzz-artifacts/; keep it under fuzz/regressions/ once it is fixed.
fuzz-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DZIL_SANITIZE=ON -DZIL_CORE_ONLY=ON -DZIL_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target zil-fuzzers

fuzz: fuzz-build
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	$(BUILD)/bin/zil-bench

# The two programs, a desktop entry and the library file type, so that a double click on
# a library opens it in the editor. Builds first only when the programs are missing (a
# `sudo make install` then does not turn the build folder over to root). The desktop's
# caches are refreshed when their tools exist; into a DESTDIR staging tree that may fail.
BIN_DIR  = $(DESTDIR)$(PREFIX)/bin
APPS_DIR = $(DESTDIR)$(PREFIX)/share/applications
MIME_DIR = $(DESTDIR)$(PREFIX)/share/mime

install:
	@test -x $(BUILD)/bin/ziledit -a -x $(BUILD)/bin/zil || $(MAKE) --no-print-directory build
	install -d $(BIN_DIR) $(APPS_DIR) $(MIME_DIR)/packages
	install -m 755 $(BUILD)/bin/ziledit $(BUILD)/bin/zil $(BIN_DIR)/
	install -m 644 data/ziledit.desktop $(APPS_DIR)/ziledit.desktop
	install -m 644 data/ziledit-mime.xml $(MIME_DIR)/packages/ziledit.xml
	@$(MAKE) --no-print-directory refresh-desktop-caches

uninstall:
	rm -f $(BIN_DIR)/ziledit $(BIN_DIR)/zil $(APPS_DIR)/ziledit.desktop $(MIME_DIR)/packages/ziledit.xml
	@$(MAKE) --no-print-directory refresh-desktop-caches

.PHONY: refresh-desktop-caches
refresh-desktop-caches:
	@if command -v update-mime-database >/dev/null 2>&1 && [ -d $(MIME_DIR)/packages ]; then \
	  echo update-mime-database $(MIME_DIR); \
	  update-mime-database $(MIME_DIR) || [ -n "$(DESTDIR)" ]; fi
	@if command -v update-desktop-database >/dev/null 2>&1 && [ -d $(APPS_DIR) ]; then \
	  echo update-desktop-database $(APPS_DIR); \
	  update-desktop-database $(APPS_DIR) || [ -n "$(DESTDIR)" ]; fi

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
