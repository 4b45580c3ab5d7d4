# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing first.
.PHONY: run test check can-run-tests test-debian13 test-debian-testing bench build setup setup-test configure format clean

run: build
	scripts/run.sh

# Every test (with tidy, the format and the layers) on the build with warnings as errors; then the
# tests again under the address and undefined-behaviour sanitizers, and the packagers' build.
test: check
	cmake --preset sanitize
	cmake --build --preset sanitize
	scripts/run-tests.sh --sanitize
	cmake --preset product
	cmake --build --preset product

# The build with warnings as errors and every test, without the sanitizer pass and the packagers'
# build, which `make test` runs once.
check: can-run-tests setup-test configure
	cmake --build --preset default
	scripts/run-tests.sh

# `make check` again, on a fresh clone of this commit in a clean Debian 13 root (needs root; the base
# root and apt's downloads are kept under ~/.cache/quelvaro/debian13). ROOT_TARGET=test runs the whole
# of `make test` there.
ROOT_TARGET ?= check
test-debian13:
	scripts/debian-root.sh debian13 make $(ROOT_TARGET)

# The same in a clean root of Debian testing, the newest Qt (cached under ~/.cache/quelvaro/debian-testing).
test-debian-testing:
	scripts/debian-root.sh debian-testing make $(ROOT_TARGET)

# Prints the program's speed and memory against the toolkit's floor (several minutes; not part of test).
# SCALE=2 (or 1.5, ...) runs the program and its floors at that many screen pixels to each of theirs,
# on a screen that much larger.
SCALE ?= 1
bench: setup-test configure
	cmake --build --preset default
	QUELVARO_FORCE_XVFB=1 QUELVARO_XVFB_SIZE=$(shell awk 'BEGIN { printf "%dx%d", 1280 * $(SCALE), 800 * $(SCALE) }') \
		scripts/with-display.sh tests/support/as-ordinary-user.sh build/bench/quelvaro_bench --scale $(SCALE)

# The program and what it loads, nothing more.
build: setup
	cmake --preset run
	cmake --build --preset run

# Says at once where the tests cannot run, and why.
can-run-tests:
	scripts/can-run-tests.sh

setup:
	scripts/setup.sh

setup-test:
	scripts/setup.sh --test

configure:
	cmake --preset default

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-sanitize build-product
