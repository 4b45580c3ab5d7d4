# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing first.
.PHONY: run test build setup setup-test configure format clean

run: build
	scripts/run.sh

test: setup-test configure
	cmake --build --preset default
	scripts/run-tests.sh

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
	rm -rf build
