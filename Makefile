# Two entry points: `make run` builds and starts the editor, `make test` builds and runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
RELEASE_BUILD ?= build-release
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
# The project's builds treat every warning as an error (CI builds through `make test`).
WERROR     ?= ON
PREFIX     ?= /usr/local
DESTDIR    ?=

.PHONY: deps build run test test-asan fuzz fuzz-build bench install uninstall deb deb-check clean format-check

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

# The programs with their desktop entry, file type, icon, manual pages and bash
# completion (cmake/Packaging.cmake says what goes where), so that a double click on a
# library opens it in the editor. Builds first only when something is missing (a
# `sudo make install` then does not turn the build folder over to root). The desktop's
# caches are refreshed when their tools exist; into a DESTDIR staging tree that may fail.
APPS_DIR  = $(DESTDIR)$(PREFIX)/share/applications
MIME_DIR  = $(DESTDIR)$(PREFIX)/share/mime
ICONS_DIR = $(DESTDIR)$(PREFIX)/share/icons/hicolor
MANIFEST  = $(BUILD)/install_manifest.txt

install:
	@test -x $(BUILD)/bin/ziledit -a -x $(BUILD)/bin/zil -a -f $(BUILD)/data/zil.1.gz \
	  || $(MAKE) --no-print-directory build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)
	@$(MAKE) --no-print-directory refresh-desktop-caches

# Removes what the last `make install` put in place, as cmake recorded it (without the
# DESTDIR, so give the same DESTDIR again).
uninstall:
	@test -f $(MANIFEST) || { echo "uninstall: $(MANIFEST) is missing: nothing was installed from $(BUILD)" >&2; exit 1; }
	@while IFS= read -r file || [ -n "$$file" ]; do \
	  echo "rm -f $(DESTDIR)$$file"; rm -f "$(DESTDIR)$$file"; done < $(MANIFEST)
	@rmdir --ignore-fail-on-non-empty $(DESTDIR)$(PREFIX)/share/doc/ziledit 2>/dev/null || true
	@$(MAKE) --no-print-directory refresh-desktop-caches

# The icon cache is only kept up to date where one already exists: a cache left behind
# in a folder nobody refreshes would hide icons installed there later.
.PHONY: refresh-desktop-caches
refresh-desktop-caches:
	@if command -v update-mime-database >/dev/null 2>&1 && [ -d $(MIME_DIR)/packages ]; then \
	  echo update-mime-database $(MIME_DIR); \
	  update-mime-database $(MIME_DIR) || [ -n "$(DESTDIR)" ]; fi
	@if command -v update-desktop-database >/dev/null 2>&1 && [ -d $(APPS_DIR) ]; then \
	  echo update-desktop-database $(APPS_DIR); \
	  update-desktop-database $(APPS_DIR) || [ -n "$(DESTDIR)" ]; fi
	@if command -v gtk-update-icon-cache >/dev/null 2>&1 && [ -f $(ICONS_DIR)/icon-theme.cache ]; then \
	  echo gtk-update-icon-cache $(ICONS_DIR); \
	  gtk-update-icon-cache -q -t -f $(ICONS_DIR) || [ -n "$(DESTDIR)" ]; fi

# The Debian package, $(RELEASE_BUILD)/ziledit_<version>_<arch>.deb: a Release build of
# the two programs in a folder of its own, with Debian's hardening flags, packed by
# CPack. Only what the package holds is built (the install step does not build `all`).
# -O2 as Debian builds: GCC 12's -O3 warns falsely (-Wrestrict) about std::string
# concatenations, which -Werror would turn into a failed build.
# `make deb-check` runs lintian on it.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

deb:
	@scripts/install-deps.sh --package
	cmake -S . -B $(RELEASE_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DZIL_WERROR=$(WERROR) \
	  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target ziledit zil zil-docs
	cd $(RELEASE_BUILD) && cpack -G DEB
	@ls $(RELEASE_BUILD)/*.deb

deb-check: deb
	lintian --info $(RELEASE_BUILD)/ziledit_*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(RELEASE_BUILD)
