# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing first.
.PHONY: run test test-debian13 test-debian-testing bench build setup setup-test configure format clean

run: build
	scripts/run.sh

test: setup-test configure
	cmake --build --preset default
	scripts/run-tests.sh
	cmake --preset sanitize
	cmake --build --preset sanitize
	scripts/run-tests.sh --sanitize
	cmake --preset product
	cmake --build --preset product

# `make test` again, on a fresh clone of this commit in a clean Debian 13 root (needs root; the base
# root and apt's downloads are kept under ~/.cache/quelvaro/debian13).
test-debian13:
	scripts/debian-root.sh debian13 make test

# The same in a clean root of Debian testing, the newest Qt (cached under ~/.cache/quelvaro/debian-testing).
test-debian-testing:
	scripts/debian-root.sh debian-testing make test

# Prints the program's speed and memory against the toolkit's floor (several minutes; not part of test).
bench: setup-test configure
	cmake --build --preset default
	QUELVARO_FORCE_XVFB=1 scripts/with-display.sh tests/support/as-ordinary-user.sh build/bench/quelvaro_bench

build: setup configure
	cmake --build --preset default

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
