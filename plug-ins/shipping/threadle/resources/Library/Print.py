	class Params:
		this = Threadle.Node("Print", "Print", "Writes each value it gets to the script output.", linksObjects=False)
		value = Threadle.InPort("Value")
	def RunNode(self):
		print(self.Params.value.value)
