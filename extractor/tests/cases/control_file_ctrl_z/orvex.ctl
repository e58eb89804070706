foo
bar
