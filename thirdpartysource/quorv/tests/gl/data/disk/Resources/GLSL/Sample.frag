replaced text
